#version 300 es
// The quad shader's vertex stage for OpenGL ES: the same math as quad.vert.
// GL keeps clip space with y up, so the formula needs no viewport flip.
precision highp float;

layout(std140) uniform Viewport {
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

out vec4 v_color;
out vec2 v_atlas_coordinates;
out vec2 v_local_position;
out vec2 v_half_size;
out float v_corner_radius;
out float v_kind;
out vec4 v_clip;

void main() {
    int i = gl_VertexID;
    vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : 0.0, (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
    vec2 local = (corner - 0.5) * size;
    vec2 d = direction;
    vec2 rotated = vec2(local.x * d.x - local.y * d.y, local.x * d.y + local.y * d.x);
    vec2 pixel = center + rotated;
    vec2 n = pixel / viewport.size;
    gl_Position = vec4(n.x * 2.0 - 1.0, 1.0 - n.y * 2.0, 0.0, 1.0);
    v_atlas_coordinates = texture_coordinates.xy + (texture_coordinates.zw - texture_coordinates.xy) * corner;
    v_half_size = size * 0.5;
    v_local_position = local;
    v_color = color;
    v_corner_radius = corner_radius;
    v_kind = kind;
    v_clip = clip;
}
