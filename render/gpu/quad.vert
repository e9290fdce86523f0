#version 450
// The quad shader's vertex stage: six vertices per instance, two triangles
// of the unit square, placed in physical pixels of the target.

layout(set = 0, binding = 0) uniform Viewport {
    vec2 size;
    vec2 _padding;
} viewport;

layout(location = 0) in vec2 center;
layout(location = 1) in vec2 size;
layout(location = 2) in vec2 direction;
layout(location = 3) in vec4 color;
layout(location = 4) in vec4 clip;
layout(location = 5) in vec4 texture_coordinates;
layout(location = 6) in float corner_radius;
layout(location = 7) in float kind;

// What is the same over a quad goes to the fragments flat, and the two
// values that vary are interpolated linearly across the screen (w is 1): a
// software rasteriser then interpolates only those two.
layout(location = 0) flat out vec4 out_color;
layout(location = 1) noperspective out vec2 out_atlas_coordinates;
layout(location = 2) noperspective out vec2 out_local_position;
layout(location = 3) flat out vec2 out_half_size;
layout(location = 4) flat out float out_corner_radius;
layout(location = 5) flat out float out_kind;
layout(location = 6) flat out vec4 out_clip;

void main() {
    int i = gl_VertexIndex;
    vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : 0.0, (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
    vec2 local = (corner - 0.5) * size;
    vec2 d = direction;
    vec2 rotated = vec2(local.x * d.x - local.y * d.y, local.x * d.y + local.y * d.x);
    vec2 pixel = center + rotated;
    vec2 n = pixel / viewport.size;
    // Clip space with y up, as the pixels' y grows down; the viewport's
    // negative height turns it into Vulkan's y-down clip space.
    gl_Position = vec4(n.x * 2.0 - 1.0, 1.0 - n.y * 2.0, 0.0, 1.0);
    out_atlas_coordinates = texture_coordinates.xy + (texture_coordinates.zw - texture_coordinates.xy) * corner;
    out_half_size = size * 0.5;
    out_local_position = local;
    out_color = color;
    out_corner_radius = corner_radius;
    out_kind = kind;
    out_clip = clip;
}
