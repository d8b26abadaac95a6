/*
 * Keeps the GLSL text of five programs as string constants and hands each out as a named pair of
 * vertex and fragment source. The bodies carry no #version line, so the text from prologue has to
 * go in front of each stage before it is compiled. Between the two stages of a pair the varyings
 * must agree in name and type, and a uniform or attribute changed here must change in the drawing
 * code that feeds it. Lit output is tone mapped and gamma encoded in its own shader, while the
 * sky, interface and present shaders write their colours without such a step.
 */
#include "engine/render/ShaderSources.h"

namespace gb::ShaderSources {
namespace {

// Shared by the lit and shadow vertex shaders: instances carry the top three rows of their model matrix.
#define GB_INSTANCE_INPUTS                   \
    "layout(location = 3) in vec4 i_row0;\n" \
    "layout(location = 4) in vec4 i_row1;\n" \
    "layout(location = 5) in vec4 i_row2;\n"

// Each i_row holds one matrix row with the translation in w, so three dot products with (position,
// 1) give the world position. GLSL fills mat3 by columns, which is why the x parts of the rows
// come first. The dot of m[0] with the first cofactor column is the determinant: for a scale of
// (-1, 1, 1) it is -1, the cofactors turn normal (0, 1, 0) into (0, -1, 0), and handedness turns
// it back. The tint goes through a cubic that approximates sRGB to linear (0.5 gives about 0.215),
// but i_colour is multiplied in unconverted, so it must already be linear.
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tint;
)" GB_INSTANCE_INPUTS R"(
layout(location = 6) in vec4 i_colour;
layout(location = 7) in vec4 i_emissive;
layout(location = 8) in vec4 i_surface;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowViewProjection;
uniform float u_shadowNormalOffset;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_colour;
out vec3 v_emissive;
out vec4 v_surface;
out vec3 v_shadowCoord;

void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
    mat3 m = mat3(i_row0.x, i_row1.x, i_row2.x, i_row0.y, i_row1.y, i_row2.y, i_row0.z, i_row1.z, i_row2.z);
    // Cofactor matrix: carries normals under any scale; a mirroring matrix flips them, so flip back.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * a_normal) * handedness;
    v_worldPosition = world;
    v_normal = n;
    vec3 t = a_tint.rgb;
    vec3 tintLinear = t * (t * (t * 0.305306011 + 0.682171111) + 0.012522878);
    v_colour = vec4(i_colour.rgb * tintLinear, i_colour.a * a_tint.a);
    v_emissive = i_emissive.rgb;
    v_surface = i_surface;
    vec4 s = u_shadowViewProjection * vec4(world + n * u_shadowNormalOffset, 1.0);
    v_shadowCoord = s.xyz / s.w * 0.5 + 0.5;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// v_surface holds metalness, roughness, tile size (0 turns the pattern off) and tile contrast.
// Shadows fade out over the outer 1/24 of the map, so its border leaves no hard line: at c.x =
// 0.02 only 0.48 of the shadow remains. Diffuse is not divided by PI, so specular is multiplied by
// PI to keep their balance. In the tone map a grey of 1.0 loses 0.04, exceeds 0.76 and is
// compressed to about 0.87. Fog is mixed in after gamma, so u_fogColour must be a display colour;
// with u_fog = (50, 0.02) it is complete at distance 100.
const char* kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_colour;
in vec3 v_emissive;
in vec4 v_surface;
in vec3 v_shadowCoord;

uniform vec3 u_cameraPosition;
uniform vec3 u_toSun;
uniform vec3 u_sunRadiance;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_horizonAmbient;
uniform float u_rimStrength;
uniform vec3 u_fogColour;
uniform vec2 u_fog;
uniform float u_exposure;
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;

layout(location = 0) out vec4 o_colour;

const float PI = 3.14159265;

float sunVisibility(vec3 c) {
    if (u_shadows == 0) return 1.0;
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float inside = clamp(min(edge.x, edge.y) * 24.0, 0.0, 1.0);
    if (inside <= 0.0 || c.z >= 1.0) return 1.0;
    // 3 × 3 taps of the hardware's bilinear comparison: a soft 4 × 4 texel edge.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadowMap, vec3(c.xy + vec2(float(x), float(y)) * u_shadowTexel, c.z));
    return mix(1.0, lit / 9.0, inside);
}

// Karis's analytic fit of the split-sum environment term.
vec2 environmentBrdf(float roughness, float nDotV) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nDotV)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a004 + r.zw;
}

// Tone mapping that keeps painted colours close to their chosen hue and only rolls off the highlights.
vec3 neutralToneMap(vec3 colour) {
    const float startCompression = 0.8 - 0.04;
    const float desaturation = 0.06;
    float x = min(colour.r, min(colour.g, colour.b));
    float offset = x < 0.08 ? x - 6.25 * x * x : 0.04;
    colour -= offset;
    float peak = max(colour.r, max(colour.g, colour.b));
    if (peak < startCompression) return colour;
    const float d = 1.0 - startCompression;
    float newPeak = 1.0 - d * d / (peak + d - startCompression);
    colour *= newPeak / peak;
    float g = 1.0 - 1.0 / (desaturation * (peak - newPeak) + 1.0);
    return mix(colour, vec3(newPeak), g);
}

vec3 tilePattern(vec3 albedo, vec3 world, float tile, float contrast) {
    vec2 g = world.xz / tile;
    vec2 w = fwidth(g);
    vec2 f = abs(fract(g - 0.5) - 0.5);
    vec2 seam = 1.0 - smoothstep(vec2(0.008), vec2(0.008) + w * 1.5, f);
    // Seams fade out where a tile gets smaller than a few pixels, instead of turning into moiré.
    float seams = max(seam.x, seam.y) * clamp(1.5 - max(w.x, w.y) * 8.0, 0.0, 1.0);
    vec2 cell = floor(g);
    float checker = mod(cell.x + cell.y, 2.0);
    return albedo * (1.0 + contrast * (0.06 * checker - 0.04)) * (1.0 - min(0.3 * contrast, 0.9) * seams);
}

void main() {
    vec3 albedo = v_colour.rgb;
    if (v_surface.z > 0.0) albedo = tilePattern(albedo, v_worldPosition, v_surface.z, v_surface.w);
    float metal = v_surface.x;
    float roughness = v_surface.y;

    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_cameraPosition - v_worldPosition);
    float nDotV = max(dot(n, v), 1e-4);
    vec3 diffuseColour = albedo * (1.0 - metal);
    vec3 f0 = mix(vec3(0.04), albedo, metal);

    // Sun: GGX distribution, Schlick–Smith visibility, Schlick Fresnel.
    vec3 l = u_toSun;
    float nDotL = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float nDotH = max(dot(n, h), 0.0);
    float vDotH = max(dot(v, h), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float dd = nDotH * nDotH * (a2 - 1.0) + 1.0;
    float distribution = a2 / (PI * dd * dd);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float visibility = 1.0 / ((nDotL * (1.0 - k) + k) * (nDotV * (1.0 - k) + k) * 4.0);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - vDotH, 5.0);
    vec3 specular = distribution * visibility * fresnel;
    float sun = sunVisibility(v_shadowCoord);
    vec3 direct = (diffuseColour * (1.0 - fresnel) + specular * PI) * u_sunRadiance * nDotL * sun;

    // Ambient from a sky above and a ground below, and their reflection blurred by roughness.
    float up = n.y * 0.5 + 0.5;
    vec3 hemisphere = mix(u_groundAmbient, u_skyAmbient, up);
    vec3 r = reflect(-v, n);
    // What a mirror would show below the horizon is sunlit ground, much brighter than the ground's ambient.
    vec3 groundReflection = u_groundAmbient + u_sunRadiance * 0.07;
    vec3 environment = mix(groundReflection, u_horizonAmbient, smoothstep(-0.25, 0.0, r.y));
    environment = mix(environment, u_skyAmbient * 1.35, smoothstep(0.0, 0.6, r.y));
    environment = mix(environment, hemisphere, roughness * roughness);
    vec2 brdf = environmentBrdf(roughness, nDotV);
    float occlusion = mix(0.7, 1.0, sun);
    vec3 ambient = (diffuseColour * hemisphere + environment * (f0 * brdf.x + brdf.y)) * occlusion;

    float rim = pow(1.0 - nDotV, 4.0) * u_rimStrength * (0.4 + 0.6 * up);
    vec3 colour = direct + ambient + rim * u_skyAmbient + v_emissive;

    colour = neutralToneMap(colour * u_exposure);
    colour = pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2));
    float fog = clamp((length(v_worldPosition - u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0);
    o_colour = vec4(mix(colour, u_fogColour, fog), v_colour.a);
}
)";

// Builds the world position with the same row arithmetic as the lit vertex shader, so a caster's
// depth lines up with its drawn surface. Here u_viewProjection must be the matrix the lit program
// gets as u_shadowViewProjection, or the comparison would mix two projections. The normal offset
// is left out on purpose of the pair: only the receiving point is shifted, which keeps a surface
// from shadowing itself.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
)" GB_INSTANCE_INPUTS R"(
uniform mat4 u_viewProjection;

void main() {
    vec4 p = vec4(a_position, 1.0);
    gl_Position = u_viewProjection * vec4(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p), 1.0);
}
)";

// The rasteriser writes depth by itself, so the body stays empty, but GLSL ES programs do not link
// without a fragment stage. Nothing is discarded and no alpha is read, so a translucent instance
// drawn here casts a full shadow.
const char* kShadowFragment = R"(
void main() {}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a counter-clockwise
// triangle whose overhang is clipped away. One triangle leaves no diagonal edge through the
// picture, as two would. It expects a draw of exactly three vertices starting at number 0 and
// reads no attributes, though a core profile context still needs a vertex array object bound.
const char* kPresentVertex = R"(
void main() {
    // One triangle that covers the screen, made from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord lies on pixel centres, so the cast to integers drops the half: (10.5, 3.5) reads
// texel (10, 3) with no filtering. A fetch outside the texture is undefined, so the frame must not
// be smaller than the area drawn. Colours are copied unchanged, which means u_frame must already
// hold display values.
const char* kPresentFragment = R"(
uniform sampler2D u_frame;
out vec4 o_colour;

void main() {
    // Pixel for pixel: the window is the frame's size.
    o_colour = texelFetch(u_frame, ivec2(gl_FragCoord.xy), 0);
}
)";

// Uses the same three-vertex triangle as the present pass and also hands its clip position on, so
// v_ndc runs from -1 to 1 over the visible screen. Because z is 0 and w is 1, the depth is the
// middle of the clip range and not the far plane. The depth test alone therefore cannot put the
// sky behind distant meshes; the draw order and depth state have to do that.
const char* kSkyVertex = R"(
out vec2 v_ndc;

void main() {
    // One triangle that covers the screen, made from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Turns each pixel into a view ray by unprojecting its point on the far plane, dividing by w and
// subtracting the camera position, so the inverse matrix and u_cameraPosition must come from the
// same camera. Upwards the colour reaches u_zenith at a direction height of 0.65, about 40
// degrees; at half that height the blend is about 0.57. Power 600 draws the tight sun and power 12
// its wide glow, together adding 0.92 of u_sunColour at the centre. u_toSun must have unit length,
// or these powers explode or vanish. The colours are written as given, so the uniforms are display
// colours, like u_fogColour.
const char* kSkyFragment = R"(
in vec2 v_ndc;

uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;

layout(location = 0) out vec4 o_colour;

void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_cameraPosition);
    float height = direction.y;
    vec3 colour = mix(u_horizon, u_zenith, pow(smoothstep(0.0, 0.65, height), 0.8));
    colour = mix(colour, u_horizon * 0.9, smoothstep(0.0, -0.25, height));
    float toward = max(dot(direction, u_toSun), 0.0);
    colour += u_sunColour * (pow(toward, 600.0) * 0.8 + pow(toward, 12.0) * 0.12);
    o_colour = vec4(colour, 1.0);
}
)";

// Positions are in the units of u_viewport with the origin at the top left and y down, so y is
// flipped for clip space: in an 800 by 600 viewport, (200, 150) becomes (-0.5, 0.5). The flat
// outputs take their value from a single vertex of each triangle, so the vertices of one shape
// must agree on half size, second colour, parameters and kind. Only a_local and a_colour are
// interpolated, which lets the first colour form a gradient.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_colour2;
layout(location = 5) in vec4 a_params;
layout(location = 6) in vec2 a_kind;

uniform vec2 u_viewport;

out vec2 v_local;
out vec4 v_colour;
flat out vec2 v_half;
flat out vec4 v_colour2;
flat out vec4 v_params;
flat out vec2 v_kind;

void main() {
    v_local = a_local;
    v_half = a_half;
    v_colour = a_colour;
    v_colour2 = a_colour2;
    v_params = a_params;
    v_kind = a_kind;
    gl_Position = vec4(a_position.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_position.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// Kind 0 is a box, kind 1 is text and higher kinds draw icon kind - 2, with play as the fallback,
// so kind 2 is play and kind 3 the star. For text v_local is an atlas texel position; otherwise it
// is the offset from the shape's centre. v_params means radius, border width, fill amount and edge
// softness for a box, but distance scale and outline width for text. A field byte of 128 is the
// glyph edge, and 144 at scale 1 lies one pixel inside. Output is premultiplied, so blending must
// use ONE and ONE_MINUS_SRC_ALPHA.
const char* kUiFragment = R"(
in vec2 v_local;
in vec4 v_colour;
flat in vec2 v_half;
flat in vec4 v_colour2;
flat in vec4 v_params;
flat in vec2 v_kind;

uniform sampler2D u_atlas;
uniform vec2 u_atlasSize;

layout(location = 0) out vec4 o_colour;

const float PI = 3.14159265;

float dot2(vec2 v) { return dot(v, v); }

float roundBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

float gem(vec2 p) {
    vec2 v[5] = vec2[5](vec2(-0.5, 0.72), vec2(0.5, 0.72), vec2(0.92, 0.22), vec2(0.0, -0.95), vec2(-0.92, 0.22));
    float d = dot2(p - v[0]);
    float s = 1.0;
    for (int i = 0; i < 5; ++i) {
        int j = i == 0 ? 4 : i - 1;
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s = -s;
    }
    return s * sqrt(d);
}

float triangleRight(vec2 p) {
    // A play triangle as the intersection of its three edges' half-planes.
    vec2 n1 = normalize(vec2(0.56, 1.0)), n2 = normalize(vec2(0.56, -1.0));
    float d = max(max(-p.x - 0.5, dot(p - vec2(0.75, 0.0), n1)), dot(p - vec2(0.75, 0.0), n2));
    return d;
}

// Painter's "over" of a straight-alpha layer onto a premultiplied result.
void paint(inout vec4 result, vec3 colour, float coverage) {
    result = vec4(colour * coverage, coverage) + result * (1.0 - coverage);
}

vec4 drawIcon(int icon, vec2 q, float pixels, vec3 c) {
    // q: the icon square mapped to −1..1 with y up; pixels: screen pixels per unit of q.
    vec4 result = vec4(0.0);
    if (icon == 1) {  // star
        float d = star5(q + vec2(0.0, 0.08), 0.98, 0.5) - 0.04;
        paint(result, c * 0.72, clamp(0.5 - d * pixels, 0.0, 1.0));
        float inner = star5(q + vec2(0.0, 0.08), 0.78, 0.5) - 0.02;
        paint(result, c * (1.04 + 0.16 * q.y), clamp(0.5 - inner * pixels, 0.0, 1.0));
    } else if (icon == 2) {  // lock
        vec2 s = q - vec2(0.0, 0.2);
        float shackle = s.y > 0.0 ? abs(length(s) - 0.42) - 0.12 : abs(abs(s.x) - 0.42) - 0.12;
        paint(result, mix(c, vec3(0.85), 0.45) * 0.9, clamp(0.5 - shackle * pixels, 0.0, 1.0));
        float body = roundBox(q - vec2(0.0, -0.36), vec2(0.74, 0.56), 0.16);
        paint(result, c * (0.95 + 0.12 * q.y), clamp(0.5 - body * pixels, 0.0, 1.0));
        float hole = min(length(q - vec2(0.0, -0.26)) - 0.15, roundBox(q - vec2(0.0, -0.5), vec2(0.06, 0.18), 0.03));
        paint(result, c * 0.3, clamp(0.5 - hole * pixels, 0.0, 1.0));
    } else if (icon == 3) {  // coin
        float r = length(q);
        paint(result, c * 0.7, clamp(0.5 - (r - 0.96) * pixels, 0.0, 1.0));
        paint(result, c * (1.02 + 0.18 * (q.y - q.x) * 0.5), clamp(0.5 - (r - 0.76) * pixels, 0.0, 1.0));
        float mark = star5(q + vec2(0.0, 0.04), 0.44, 0.5);
        paint(result, c * 0.78, clamp(0.5 - mark * pixels, 0.0, 1.0));
        float shine = abs(length(q) - 0.86) - 0.035;
        float arc = clamp((q.y - q.x) * 1.5 - 0.6, 0.0, 1.0);
        paint(result, mix(c, vec3(1.0), 0.6), clamp(0.5 - shine * pixels, 0.0, 1.0) * arc * 0.8);
    } else if (icon == 4) {  // crystal
        float d = gem(q);
        float coverage = clamp(0.5 - d * pixels, 0.0, 1.0);
        float shade;
        if (q.y > 0.22) {
            float t = (q.y - 0.22) / 0.5;
            float edge = mix(0.28, 0.5, t);
            shade = q.x < -edge ? 1.05 : (q.x > edge ? 0.82 : 1.3);
        } else {
            float edge = mix(0.0, 0.28, (q.y + 0.95) / 1.17);
            shade = q.x < -edge ? 0.8 : (q.x > edge ? 0.62 : 1.0);
        }
        paint(result, min(c * shade, vec3(1.0)), coverage);
    } else if (icon == 5) {  // battery, fill amount is the charge
        float shell = roundBox(q - vec2(-0.06, 0.0), vec2(0.84, 0.5), 0.16);
        float nub = roundBox(q - vec2(0.86, 0.0), vec2(0.08, 0.2), 0.05);
        float outer = min(shell, nub);
        paint(result, c * 0.55, clamp(0.5 - outer * pixels, 0.0, 1.0));
        paint(result, vec3(0.08), clamp(0.5 - (shell + 0.12) * pixels, 0.0, 1.0) * 0.85);
        float level = v_params.z;
        float right = mix(-0.78, 0.66, level);
        float bar = roundBox(q - vec2((right - 0.78) * 0.5, 0.0), vec2((right + 0.78) * 0.5, 0.28), 0.06);
        if (level > 0.0) paint(result, c, clamp(0.5 - bar * pixels, 0.0, 1.0));
    } else if (icon == 6) {  // heart
        vec2 h = q * 0.6 + vec2(0.0, 0.5);
        float d = heart(h) / 0.6;
        paint(result, c * 0.75, clamp(0.5 - d * pixels, 0.0, 1.0));
        paint(result, c * (1.0 + 0.12 * q.y), clamp(0.5 - (d + 0.1) * pixels, 0.0, 1.0));
        float shine = length((q - vec2(-0.42, 0.42)) * vec2(1.0, 1.6)) - 0.16;
        paint(result, mix(c, vec3(1.0), 0.55), clamp(0.5 - shine * pixels, 0.0, 1.0) * 0.8);
    } else if (icon == 7) {  // check
        float d = min(segment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.46)), segment(q, vec2(-0.18, -0.46), vec2(0.66, 0.5))) - 0.15;
        paint(result, c, clamp(0.5 - d * pixels, 0.0, 1.0));
    } else if (icon == 8) {  // cross
        float d = min(segment(q, vec2(-0.58, -0.58), vec2(0.58, 0.58)), segment(q, vec2(-0.58, 0.58), vec2(0.58, -0.58))) - 0.15;
        paint(result, c, clamp(0.5 - d * pixels, 0.0, 1.0));
    } else {  // play
        paint(result, c, clamp(0.5 - triangleRight(q) * pixels, 0.0, 1.0));
    }
    return result;
}

// How much of a pixel the fill shows: uv is the position in the shape, 0..1 from the top left.
float fillCoverage(int mode, float amount, vec2 uv, vec2 halfSize) {
    if (mode == 1) return clamp((amount - uv.x) * 2.0 * halfSize.x + 0.5, 0.0, 1.0);
    if (mode == 2) return clamp((amount - (1.0 - uv.y)) * 2.0 * halfSize.y + 0.5, 0.0, 1.0);
    if (mode == 3) {
        vec2 d = (uv - 0.5) * 2.0 * halfSize;
        float angle = atan(d.x, -d.y);
        if (angle < 0.0) angle += 2.0 * PI;
        return amount >= 1.0 ? 1.0 : clamp((amount * 2.0 * PI - angle) * length(d) + 0.5, 0.0, 1.0);
    }
    return 1.0;
}

void main() {
    int kind = int(v_kind.x + 0.5);
    int fillMode = int(v_kind.y + 0.5);
    if (kind == 1) {
        // Distance-field text: the field's steps are converted to screen pixels for a one-pixel edge.
        float field = texture(u_atlas, v_local / u_atlasSize).r;
        float distance = (field * 255.0 - 128.0) / 16.0 * v_params.x;
        float body = clamp(distance + 0.5, 0.0, 1.0);
        vec4 result = vec4(0.0);
        if (v_params.y > 0.0) paint(result, v_colour2.rgb, clamp(distance + v_params.y + 0.5, 0.0, 1.0) * v_colour2.a);
        paint(result, v_colour.rgb, body * v_colour.a);
        o_colour = result;
        return;
    }
    vec2 uv = v_local / (2.0 * v_half) + 0.5;
    float fill = fillCoverage(fillMode, v_params.z, uv, v_half);
    if (kind == 0) {
        float radius = min(v_params.x, min(v_half.x, v_half.y));
        float d = roundBox(v_local, v_half, radius);
        float softness = v_params.w;
        float coverage = softness > 0.0 ? 1.0 - smoothstep(-softness, softness, d) : clamp(0.5 - d, 0.0, 1.0);
        vec4 result = vec4(0.0);
        paint(result, v_colour.rgb, v_colour.a);
        if (v_params.y > 0.0) {
            float inner = clamp(0.5 - (d + v_params.y), 0.0, 1.0);
            result = mix(vec4(v_colour2.rgb * v_colour2.a, v_colour2.a), result, inner);
        }
        o_colour = result * coverage * fill;
        return;
    }
    float side = min(v_half.x, v_half.y);
    vec2 q = vec2(v_local.x, -v_local.y) / side;
    vec4 icon = drawIcon(kind - 2, q, side, v_colour.rgb);
    o_colour = icon * v_colour.a * fill;
}
)";

}  // namespace

// The struct is a function-local static built on the first call, so the returned reference stays
// valid until the program exits. Its pointers lead to string literals, which nobody may free. The
// other four accessors work the same way.
const ShaderSource& lit() {
    // Fields are filled by position: name, vertex, fragment. Both sources are plain const char*,
    // so swapping them would still build and only fail once the driver compiles the shader.
    static const ShaderSource s{"lit", kLitVertex, kLitFragment};
    return s;
}
const ShaderSource& shadow() {
    static const ShaderSource s{"shadow", kShadowVertex, kShadowFragment};
    return s;
}
const ShaderSource& sky() {
    static const ShaderSource s{"sky", kSkyVertex, kSkyFragment};
    return s;
}
// Shapes, icons and text share one program, so they can be drawn together without a program
// switch, each choosing its branch through a_kind. Distances are measured in pixels and coverage
// is 0.5 - d, so the edge itself is half covered and a point half a pixel inside is full. Fill
// mode 1 reveals from the left, 2 from the bottom and 3 clockwise from the top, where an amount of
// 0.25 shows the top right quarter. Text returns before the fill is applied. The battery icon
// reads the same amount as its charge, so a fill mode other than 0 would also cut the whole icon.
const ShaderSource& ui() {
    static const ShaderSource s{"ui", kUiVertex, kUiFragment};
    return s;
}
const ShaderSource& present() {
    static const ShaderSource s{"present", kPresentVertex, kPresentFragment};
    return s;
}

// The list is written by hand, so a new accessor must be added here too or code that walks the
// list will not see it. Copying an entry copies its three pointers, not the shader text.
std::vector<ShaderSource> all() {
    return {lit(), shadow(), sky(), ui(), present()};
}

// Must come first in the final source, because GLSL allows only comments and white space before
// #version. The flag has to match the current context, since each dialect's driver rejects the
// other's version line unless it supports both.
std::string prologue(bool es) {
    // GLSL ES fragment shaders have no default precision for float or sampler2DShadow, so the lit
    // fragment shader would not compile without these lines. They also raise int and sampler2D
    // above their lower fragment defaults, which matters for atlas and shadow lookups.
    if (es)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    // Desktop GLSL needs no precision lines. Version 3.30 is the first core version that accepts
    // layout(location) on vertex inputs, which the mesh and interface shaders depend on.
    return "#version 330 core\n";
}

}  // namespace gb::ShaderSources
