#version 300 es
// The quad shader's fragment stage for OpenGL ES: the same math as
// quad.frag.
precision highp float;

uniform highp sampler2D glyph_atlas;
// The target's height in pixels: gl_FragCoord counts rows from the bottom,
// the clip rectangles from the top.
uniform float target_height;

in vec4 v_color;
in vec2 v_atlas_coordinates;
in vec2 v_local_position;
in vec2 v_half_size;
in float v_corner_radius;
in float v_kind;
in vec4 v_clip;

layout(location = 0) out vec4 out_color;

float clip_coverage(vec2 p) {
    vec4 inside = vec4(p.x - v_clip.x, p.y - v_clip.y, v_clip.z - p.x, v_clip.w - p.y);
    vec4 covered = clamp(inside + 0.5, 0.0, 1.0);
    return covered.x * covered.y * covered.z * covered.w;
}

float rounded_rectangle_distance(vec2 point, vec2 half_extent, float r) {
    vec2 q = abs(point) - half_extent + vec2(r, r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    float clipped = clip_coverage(vec2(gl_FragCoord.x, target_height - gl_FragCoord.y));
    if (clipped <= 0.0) discard;
    float coverage;
    if (v_kind > 0.5) {
        coverage = texture(glyph_atlas, v_atlas_coordinates).r;
        if (v_kind < 1.5) {
            // Light text on dark gets its thin strokes thickened.
            float luminance = 0.2126 * v_color.r + 0.7152 * v_color.g + 0.0722 * v_color.b;
            coverage = pow(coverage, 1.0 / max(1.0, 0.8 + 0.62 * luminance));
        }
    } else {
        float r = min(v_corner_radius, min(v_half_size.x, v_half_size.y));
        float distance = rounded_rectangle_distance(v_local_position, v_half_size, r);
        coverage = 1.0 - smoothstep(-0.5, 0.5, distance);
    }
    out_color = vec4(v_color.rgb, v_color.a * coverage * clipped);
}
