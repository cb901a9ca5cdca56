// The scene passes' shaders: darkening (sun shadows and ambient occlusion) with the occlusion
// map's pass, lightening by the fire light, edge smoothing, and the shadow casters.
#include "GXSceneShaders.h"

// GXSceneShaderText puts this text ahead of each module, so the names vertex_full and viewPosition
// are taken in all of them. vertex_full needs no vertex buffer: drawing three vertices gives one
// triangle that reaches past the clip square and covers every pixel without a diagonal seam.
// viewPosition undoes the projection, so it must stay the inverse of the reprojection in
// occlusion_main. With a viewport at 0, 0 of 800 by 600, pixel 400, 300 becomes n = 0, 0. The
// viewport's size and projection.x and .y must not be zero.
const char* const kGXSceneVertexShader = R"WGSL(
@vertex fn vertex_full(@builtin(vertex_index) i: u32) -> @builtin(position) vec4f {
    var corners = array<vec2f, 3>(vec2f(-1.0, 1.0), vec2f(3.0, 1.0), vec2f(-1.0, -3.0));
    return vec4f(corners[i], 0.0, 1.0);
}

// The view-space position of a pixel at view depth z.
fn viewPosition(pixel: vec2f, z: f32, projection: vec4f, viewport: vec4f) -> vec3f {
    let n = vec2f((pixel.x - viewport.x) / viewport.z * 2.0 - 1.0,
                  1.0 - (pixel.y - viewport.y) / viewport.w * 2.0);
    return vec3f((n.x - projection.z) * z / projection.x, (n.y - projection.w) * z / projection.y, z);
}
)WGSL";

const char* const kGXDarkenShader = R"WGSL(
struct Scene {
    toMap: array<mat4x4f, 8>,
    cascade: array<vec4f, 8>,
    box: array<vec4f, 8>,
    projection: vec4f,
    viewport: vec4f,
    sun: vec4f,
    light: vec4f,
    shadow: vec4f,
    occlusion: vec4f,
    // A cascade's tile in the maps: its corner and side as shares of a layer, and its layer.
    place: array<vec4f, 8>,
}

@group(0) @binding(0) var<uniform> s: Scene;
@group(0) @binding(1) var depthTarget: SCENE;
@group(0) @binding(2) var normalTarget: SCENE;
@group(0) @binding(3) var occlusionMap: texture_2d<f32>;
@group(0) @binding(4) var shadowMaps: texture_depth_2d_array;
@group(0) @binding(5) var shadowSampler: sampler_comparison;

fn depthAt(p: vec2i, sample: i32) -> f32 { return textureLoad(depthTarget, p, sample).r; }
fn normalAt(p: vec2i, sample: i32) -> vec4f { return textureLoad(normalTarget, p, sample); }

// Where a view-space point lies in cascade c: map uv, map depth and the distance inside the
// map's sides less two texels (negative outside).
fn inCascade(P: vec3f, c: u32) -> vec4f {
    let m = s.toMap[c] * vec4f(P, 1.0);
    let uv = vec2f(m.x * 0.5 + 0.5, 0.5 - m.y * 0.5);
    let inside = min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y)) - 2.0 * s.cascade[c].x;
    return vec4f(uv, m.z, inside);
}

// The 16 taps around a point of cascade c's map, within its tile (a held point lies two texels
// inside the tile's sides, which the taps and their filtering do not cross).
fn taps(at: vec4f, c: u32) -> f32 {
    var lit = 0.0;
    let place = s.place[c];
    let texel = s.cascade[c].x * place.z;
    let uv = place.xy + at.xy * place.z;
    let layer = u32(place.w);
    for (var j = 0; j < 4; j = j + 1) {
        for (var i = 0; i < 4; i = i + 1) {
            let offset = vec2f(f32(i) - 1.5, f32(j) - 1.5) * texel;
            lit = lit + textureSampleCompareLevel(shadowMaps, shadowSampler, uv + offset,
                                                  layer, at.z);
        }
    }
    return lit / 16.0;
}

fn held(P: vec3f, c: u32) -> vec4f {
    let at = inCascade(P, c);
    if (s.cascade[c].w == 0.0 || at.z < 0.0 || at.z > 1.0 || at.w < 0.0) {
        return vec4f(0.0, 0.0, 0.0, -1.0);
    }
    return at;
}

// The sun's light kept at a point with normal N; object points move off their surface.
fn sunLight(P0: vec3f, N: vec3f, object: bool) -> f32 {
    let facing = dot(N, s.sun.xyz);
    if (facing <= 0.0) { return 1.0; }
    let direct = s.sun.w * facing;
    let share = direct / max(s.light.x + direct, 1e-4) * s.light.y;
    let count = u32(s.shadow.z);
    for (var c = 0u; c < count; c = c + 1u) {
        var P = P0;
        var bias = 0.0;
        if (object) {
            let slope = min(sqrt(max(1.0 - facing * facing, 0.0)) / max(facing, 0.05), 10.0);
            P = P + N * s.cascade[c].y * (1.5 - facing);
            bias = s.cascade[c].z + s.box[c].z * s.shadow.w * slope / s.box[c].y;
        }
        var at = held(P, c);
        if (at.w < 0.0) { continue; }
        at.z = at.z - bias;
        var lit = taps(at, c);
        if (at.w < s.shadow.y && c + 1u < count) {
            var next = held(P, c + 1u);
            if (next.w >= 0.0) {
                next.z = next.z - bias;
                lit = mix(taps(next, c + 1u), lit, at.w / s.shadow.y);
            }
        }
        return 1.0 - (1.0 - lit) * share;
    }
    return 1.0;
}

fn isObject(n: vec4f) -> bool { return n.a >= 0.75; }

fn sampleLight(p: vec2i, sample: i32, pixel: vec2f) -> f32 {
    let z = depthAt(p, sample);
    if (z <= 0.0) { return 1.0; }
    let n = normalAt(p, sample);
    let P = viewPosition(pixel, z, s.projection, s.viewport);
    return sunLight(P, normalize(n.xyz * 2.0 - 1.0), isObject(n));
}

@fragment fn darken_main(@builtin(position) frag: vec4f) -> @location(0) vec4f {
    let p = vec2i(frag.xy);
    let z = depthAt(p, 0);
    if (z <= 0.0) { return vec4f(1.0); }
    let n = normalAt(p, 0);
    let object = isObject(n);
    let receiverShare = select(1.0, clamp(n.a / 0.49, 0.0, 1.0), n.a < 0.495);
    if (s.occlusion.w != 0.0 && n.a >= 0.495) { return vec4f(1.0); }
    var keep = 1.0;
    if (s.shadow.x != 0.0) {
        keep = sampleLight(p, 0, frag.xy);
        if (SAMPLE_COUNT > 1) {
            var edge = false;
            for (var i = 1; i < SAMPLE_COUNT; i = i + 1) {
                let zi = depthAt(p, i);
                if (isObject(normalAt(p, i)) != object || abs(zi - z) > 0.02 * z) { edge = true; }
            }
            if (edge) {
                var sum = keep;
                for (var i = 1; i < SAMPLE_COUNT; i = i + 1) { sum = sum + sampleLight(p, i, frag.xy); }
                keep = sum / f32(SAMPLE_COUNT);
            }
        }
    }
    if (s.occlusion.w != 0.0) {
        keep = mix(1.0, keep, receiverShare);
    } else if (s.occlusion.x != 0.0 && !object) {
        let size = vec2i(textureDimensions(occlusionMap));
        var sum = 0.0;
        var count = 0.0;
        for (var j = -2; j < 2; j = j + 1) {
            for (var i = -2; i < 2; i = i + 1) {
                let q = clamp(p + vec2i(i, j), vec2i(0), size - 1);
                let zq = depthAt(q, 0);
                if (zq > 0.0 && !isObject(normalAt(q, 0)) && abs(zq - z) <= 0.03 * z) {
                    sum = sum + textureLoad(occlusionMap, q, 0).r;
                    count = count + 1.0;
                }
            }
        }
        if (count > 0.0) { keep = keep * (1.0 - s.occlusion.y * sum / count); }
    }
    return vec4f(keep, keep, keep, 1.0);
}

@fragment fn occlusion_main(@builtin(position) frag: vec4f) -> @location(0) vec4f {
    let p = vec2i(frag.xy);
    let z = depthAt(p, 0);
    let n = normalAt(p, 0);
    if (z <= 0.0 || isObject(n)) { return vec4f(0.0); }
    let size = vec2i(textureDimensions(depthTarget));
    let N = normalize(n.xyz * 2.0 - 1.0);
    let P = viewPosition(frag.xy, z, s.projection, s.viewport);
    var up = vec3f(0.0, 1.0, 0.0);
    if (abs(N.y) >= 0.9) { up = vec3f(1.0, 0.0, 0.0); }
    let T = normalize(cross(N, up));
    let B = cross(N, T);
    var bayer = array<f32, 16>(0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                               3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    let turn = (bayer[(p.y % 4) * 4 + p.x % 4] + 0.5) * 6.2831853 / 16.0;
    let radius = s.occlusion.z;
    var hidden = 0.0;
    for (var i = 0; i < 12; i = i + 1) {
        let angle = turn + f32(i) * 2.3999632;
        let reach = radius * (0.25 + 0.75 * (f32(i) + 0.5) / 12.0);
        let q = P + (T * cos(angle) + B * sin(angle)) * reach + N * reach * 0.5;
        if (q.z <= 0.1) { continue; }
        let nq = vec2f(q.x * s.projection.x / q.z + s.projection.z,
                       q.y * s.projection.y / q.z + s.projection.w);
        let pixel = vec2f(s.viewport.x + (nq.x + 1.0) * 0.5 * s.viewport.z,
                          s.viewport.y + (1.0 - nq.y) * 0.5 * s.viewport.w);
        let at = vec2i(floor(pixel));
        if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) { continue; }
        let d = depthAt(at, 0);
        if (d > 0.0 && isObject(normalAt(at, 0)) && d < q.z - 0.05) {
            hidden = hidden + clamp(radius / max(z - d, 0.001), 0.0, 1.0)
                              * clamp((q.z - d) * 3.0, 0.0, 1.0);
        }
    }
    return vec4f(clamp(hidden * 1.6 / 12.0, 0.0, 1.0), 0.0, 0.0, 0.0);
}
)WGSL";

// Each light is a segment running from place - along to place + along, lit from its nearest point;
// a zero along gives a point light, and the 1e-6 floor keeps that division valid. The squared fade
// falls to zero at the reach in colour.w, so skipping farther lights leaves no visible rim. With
// size 1, reach 10 and distance 5, the colour is scaled by 1/26 * 0.75 * 0.75, about 0.022, before
// facing. Facing wraps round the surface: side-on light still counts a third. The count is capped
// at 32, the array's length, which must change with it.
const char* const kGXLightenShader = R"WGSL(
struct Light {
    place: vec4f,
    colour: vec4f,
    along: vec4f,
}

struct Lights {
    projection: vec4f,
    viewport: vec4f,
    count: vec4u,
    lights: array<Light, 32>,
}

@group(0) @binding(0) var<uniform> l: Lights;
@group(0) @binding(1) var depthTarget: SCENE;
@group(0) @binding(2) var normalTarget: SCENE;

@fragment fn lighten_main(@builtin(position) frag: vec4f) -> @location(0) vec4f {
    let p = vec2i(frag.xy);
    let z = textureLoad(depthTarget, p, 0).r;
    if (z <= 0.0) { return vec4f(0.0); }
    let N = normalize(textureLoad(normalTarget, p, 0).xyz * 2.0 - 1.0);
    let P = viewPosition(frag.xy, z, l.projection, l.viewport);
    var sum = vec3f(0.0);
    let count = min(l.count.x, 32u);
    for (var i = 0u; i < count; i = i + 1u) {
        let light = l.lights[i];
        let along = light.along.xyz;
        let part = clamp(dot(P - light.place.xyz, along) / max(dot(along, along), 1e-6), -1.0, 1.0);
        let to = light.place.xyz + along * part - P;
        let far = dot(to, to);
        let reach2 = light.colour.w * light.colour.w;
        if (far >= reach2) { continue; }
        let size2 = light.place.w * light.place.w;
        let fade = 1.0 - far / reach2;
        let facing = clamp((dot(N, to) / sqrt(max(far, 1e-6)) + 0.5) / 1.5, 0.0, 1.0);
        sum = sum + light.colour.rgb * size2 / (far + size2) * fade * fade * facing;
    }
    return vec4f(sum, 0.0);
}
)WGSL";

// The four half-pixel lookups need a linear sampler to average neighbouring pixels. Their
// differences give a direction along the edge, not across it: with the left side at 1 and the
// right at 0, across is (0, 2), least is 0.0625, and 2 / 0.0625 = 32 is clamped to 8 pixels,
// straight down the edge. least also keeps flat areas from dividing by zero. The wide blur then
// reaches 4 pixels each way; if its brightness leaves the range found around the pixel, it has
// picked up something else and the narrow blur is used. Pixels without scene depth pass unchanged,
// and alpha is kept.
const char* const kGXSmoothShader = R"WGSL(
@group(0) @binding(0) var picture: texture_2d<f32>;
@group(0) @binding(1) var depthTarget: SCENE;
@group(0) @binding(2) var pictureSampler: sampler;

const kLongestBlur = 8.0;

fn brightness(c: vec3f) -> f32 { return dot(c, vec3f(0.299, 0.587, 0.114)); }

fn at(pixel: vec2f) -> vec3f {
    return textureSampleLevel(picture, pictureSampler, pixel / vec2f(textureDimensions(picture)),
                              0.0).rgb;
}

@fragment fn fragment_main(@builtin(position) frag: vec4f) -> @location(0) vec4f {
    let p = vec2i(frag.xy);
    let own = textureLoad(picture, p, 0);
    if (textureLoad(depthTarget, p, 0).r <= 0.0) { return own; }
    let m = brightness(own.rgb);
    let nw = brightness(at(frag.xy + vec2f(-0.5, -0.5)));
    let ne = brightness(at(frag.xy + vec2f(0.5, -0.5)));
    let sw = brightness(at(frag.xy + vec2f(-0.5, 0.5)));
    let se = brightness(at(frag.xy + vec2f(0.5, 0.5)));
    let darkest = min(m, min(min(nw, ne), min(sw, se)));
    let brightest = max(m, max(max(nw, ne), max(sw, se)));
    let across = vec2f((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    let least = max(0.03125 * (nw + ne + sw + se), 0.0078125);
    let along = clamp(across / (min(abs(across.x), abs(across.y)) + least),
                      vec2f(-kLongestBlur), vec2f(kLongestBlur));
    let near = 0.5 * (at(frag.xy - along / 6.0) + at(frag.xy + along / 6.0));
    let far = near * 0.5 + (at(frag.xy - along * 0.5) + at(frag.xy + along * 0.5)) * 0.25;
    let b = brightness(far);
    if (b < darkest || b > brightest) { return vec4f(near, own.a); }
    return vec4f(far, own.a);
}
)WGSL";

// Both vertex entries feed the same fragment step, which writes no colour and only discards
// cut-out texels, so depth is the result. Clip w is set to 1, so toMap must be a projection
// without perspective. The pool holds 9 floats per vertex, position at 0 to 2 and uv at 7 and 8;
// frames.x and .y count vertices, not floats, and frames.z holds the blend weight as float bits.
// With frames.x 100 and vi 2, the position starts at float 918 and uv at 925. frames sits at byte
// 96 of a 112-byte instance, so the fields before it must keep their sizes.
const char* const kGXCasterShader = R"WGSL(
struct Caster {
    toMap: mat4x4f,
    cut: vec4f,
}

@group(0) @binding(0) var<uniform> c: Caster;
@group(0) @binding(1) var cutTexture: texture_2d<f32>;
@group(0) @binding(2) var cutSampler: sampler;

struct CasterOut {
    @builtin(position) clip: vec4f,
    @location(0) uv: vec2f,
}

@vertex fn vertex_main(@location(0) position: vec3f, @location(1) uv: vec2f) -> CasterOut {
    var o: CasterOut;
    let m = c.toMap * vec4f(position, 1.0);
    o.clip = vec4f(m.xyz, 1.0);
    o.uv = uv;
    return o;
}

struct PartInstance {
    world: mat4x4f,
    diffuse: vec4f,
    ambient: vec4f,
    frames: vec4u,
}

@group(1) @binding(0) var<storage, read> partPool: array<u32>;
@group(1) @binding(1) var<storage, read> instances: array<PartInstance>;

fn poolVector(at: u32) -> vec3f {
    return vec3f(bitcast<f32>(partPool[at]), bitcast<f32>(partPool[at + 1u]),
                 bitcast<f32>(partPool[at + 2u]));
}

// A part's vertex from the part pool, blended between its two frames and placed by its
// instance's world matrix; the block's matrix takes world space to the map.
@vertex fn vertex_part(@builtin(vertex_index) vi: u32,
                       @builtin(instance_index) ii: u32) -> CasterOut {
    let inst = instances[ii];
    let a = (inst.frames.x + vi) * 9u;
    let b = (inst.frames.y + vi) * 9u;
    let pos = mix(poolVector(a), poolVector(b), bitcast<f32>(inst.frames.z));
    let world = inst.world * vec4f(pos, 1.0);
    var o: CasterOut;
    let m = c.toMap * vec4f(world.xyz, 1.0);
    o.clip = vec4f(m.xyz, 1.0);
    o.uv = vec2f(bitcast<f32>(partPool[a + 7u]), bitcast<f32>(partPool[a + 8u]));
    return o;
}

@fragment fn fragment_main(i: CasterOut) {
    if (c.cut.y != 0.0 && textureSampleLevel(cutTexture, cutSampler, i.uv, 0.0).a <= c.cut.x) {
        discard;
    }
}
)WGSL";

// Copies texel for texel, without scaling, so source and target pixels must line up. Scene depth
// and normal are written as zero because the darkening, lightening and smoothing passes take a
// depth of zero as nothing drawn and leave such pixels alone. The depth surface's value goes out
// as frag_depth, so the pipeline must write depth for it to be kept.
const char* const kGXCopyShader = R"WGSL(
@group(0) @binding(0) var picture: texture_2d<f32>;
@group(0) @binding(1) var depthSurface: texture_depth_2d;

struct CopyOut {
    @location(0) colour: vec4f,
    @location(1) depth: f32,
    @location(2) normal: vec4f,
    @builtin(frag_depth) z: f32,
}

@fragment fn fragment_main(@builtin(position) frag: vec4f) -> CopyOut {
    let p = vec2i(frag.xy);
    var o: CopyOut;
    o.colour = textureLoad(picture, p, 0);
    o.depth = 0.0;
    o.normal = vec4f(0.0);
    o.z = textureLoad(depthSurface, p, 0);
    return o;
}
)WGSL";

// Takes sample 0 instead of an average: at an edge with samples at 0.2 and 0.8, the mean 0.5 would
// lie on neither surface. The binding is multisampled whatever the sample count, as it does not
// use the SCENE marker.
const char* const kGXResolveShader = R"WGSL(
@group(0) @binding(0) var sceneDepth: texture_depth_multisampled_2d;

@fragment fn fragment_main(@builtin(position) frag: vec4f) -> @builtin(frag_depth) f32 {
    return textureLoad(sceneDepth, vec2i(frag.xy), 0);
}
)WGSL";

namespace {

// Edits text in place and matches plain substrings by case, so a marker inside a longer word is
// replaced too. The marker must not be empty, since an empty one matches everywhere and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& marker, const std::string& by)
{
    size_t at = text.find(marker);
    while (at != std::string::npos) {
        text.replace(at, marker.size(), by);
        // Searching resumes behind the inserted text, so a replacement containing its own marker
        // cannot loop: a 15-character type put in at 30 continues at 45.
        at = text.find(marker, at + by.size());
    }
}

} // namespace

// module must be a valid null-terminated string. Any count above 1 is built for 4 samples, so the
// pipeline and targets used with the text must agree with that.
std::string GXSceneShaderText(const char* const module, const unsigned long samples)
{
    // WGSL directives such as enable must precede all declarations, so a module placed after this
    // shared text cannot begin with one.
    std::string text = std::string(kGXSceneVertexShader) + module;
    // The same textureLoad calls compile for both types, but their last argument changes meaning:
    // a sample index when multisampled, a mip level otherwise. Index 0 is valid for either.
    ReplaceAll(text, "SCENE", samples > 1 ? "texture_multisampled_2d<f32>" : "texture_2d<f32>");
    // With 1, darken_main's loops over further samples are skipped, so no sample index is ever
    // read as a mip level above 0.
    ReplaceAll(text, "SAMPLE_COUNT", samples > 1 ? "4" : "1");
    return text;
}
