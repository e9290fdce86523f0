#version 450
// The quad shader's fragment stage: per-pixel clip coverage, then an atlas
// coverage (glyphs and icons) or a rounded rectangle's analytic edge.

layout(set = 0, binding = 1) uniform texture2D glyph_atlas;
layout(set = 0, binding = 2) uniform sampler atlas_sampler;

layout(location = 0) flat in vec4 color;
layout(location = 1) noperspective in vec2 atlas_coordinates;
layout(location = 2) noperspective in vec2 local_position;
layout(location = 3) flat in vec2 half_size;
layout(location = 4) flat in float corner_radius;
layout(location = 5) flat in float kind;
layout(location = 6) flat in vec4 clip;

layout(location = 0) out vec4 out_color;

float clip_coverage(vec2 p) {
    vec4 inside = vec4(p.x - clip.x, p.y - clip.y, clip.z - p.x, clip.w - p.y);
    vec4 covered = clamp(inside + 0.5, 0.0, 1.0);
    return covered.x * covered.y * covered.z * covered.w;
}

float rounded_rectangle_distance(vec2 point, vec2 half_extent, float r) {
    vec2 q = abs(point) - half_extent + vec2(r, r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    float clipped = clip_coverage(gl_FragCoord.xy);
    if (clipped <= 0.0) discard;
    float coverage;
    if (kind > 0.5) {
        coverage = texture(sampler2D(glyph_atlas, atlas_sampler), atlas_coordinates).r;
        if (kind < 1.5) {
            // Light text on dark gets its thin strokes thickened.
            float luminance = 0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b;
            coverage = pow(coverage, 1.0 / max(1.0, 0.8 + 0.62 * luminance));
        }
    } else {
        float r = min(corner_radius, min(half_size.x, half_size.y));
        float distance = rounded_rectangle_distance(local_position, half_size, r);
        coverage = 1.0 - smoothstep(-0.5, 0.5, distance);
    }
    out_color = vec4(color.rgb, color.a * coverage * clipped);
}
