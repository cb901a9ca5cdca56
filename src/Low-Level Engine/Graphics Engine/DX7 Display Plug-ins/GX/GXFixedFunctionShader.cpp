// The fixed-function pipeline as WGSL: transform, per-vertex lighting with eight lights, linear
// vertex fog, one texture stage, colour key and alpha test, per-pixel lighting, the ground's
// shading with the fog of war, model parts read from the part pool, and the scene's outputs.
// "INTERP" marks the colours that the flat variant takes from the provoking vertex.
#include "GXFixedFunction.h"

// Both vertex entries end in transformVertex, which projects, lights per vertex when u.mode.x is
// set and computes fog: vertex_main reads vertex buffers, while vertex_part blends two frames of
// nine-word vertices from partPool. For ground modes vertex_main then replaces the diffuse colour.
// Both fragment entries call shade, which may relight per pixel, then applies the texture stage
// with its zero-alpha discard, specular, fog and the alpha test, in that order. fragment_scene
// adds view depth and a packed normal, using the face normal when unlit or when the normal is
// zero. INTERP is not WGSL, so it must be replaced before compilation.
const char* const kGXFixedFunctionShader = R"WGSL(
struct Light {
    diffuse: vec4f,
    specular: vec4f,
    ambient: vec4f,
    position: vec4f,
    direction: vec4f,
    attenuation: vec4f,
    kind: vec4u,
}

struct Uniforms {
    wvp: mat4x4f,
    wv: mat4x4f,
    matDiffuse: vec4f,
    matAmbient: vec4f,
    matSpecular: vec4f,
    matEmissive: vec4f,
    ambient: vec4f,
    fogColor: vec4f,
    fog: vec4f,
    pixel: vec4f,
    uvLimit: vec4f,
    mode: vec4u,
    stage: vec4u,
    stage2: vec4u,
    fx: vec4u,
    lights: array<Light, 8>,
    ground: vec4f,
    groundAmbient: vec4f,
    groundDir: array<vec4f, 8>,
    groundColor: array<vec4f, 8>,
}

struct PartInstance {
    world: mat4x4f,
    diffuse: vec4f,
    ambient: vec4f,
    frames: vec4u,
}

@group(0) @binding(0) var<uniform> u: Uniforms;
@group(0) @binding(1) var stageTexture: texture_2d<f32>;
@group(0) @binding(2) var stageSampler: sampler;
@group(0) @binding(3) var groundMap: texture_2d<f32>;
@group(1) @binding(0) var<storage, read> partPool: array<u32>;
@group(1) @binding(1) var<storage, read> instances: array<PartInstance>;

struct VertexIn {
    @location(0) position: vec3f,
    @location(1) normal: vec3f,
    @location(2) colour: vec4f,
    @location(3) uv: vec2f,
}

struct VertexOut {
    @builtin(position) clip: vec4f,
    @location(0) INTERP diffuse: vec4f,
    @location(1) INTERP specular: vec4f,
    @location(2) uv: vec2f,
    @location(3) viewPos: vec3f,
    @location(4) viewNormal: vec3f,
    @location(5) colour: vec4f,
    @location(6) @interpolate(flat) matDiffuse: vec4f,
    @location(7) @interpolate(flat) matAmbient: vec4f,
    @location(8) fogFactor: f32,
}

struct Lit {
    diffuse: vec4f,
    specular: vec4f,
    highlight: vec3f,
}

fn lightPoint(P: vec3f, N: vec3f, E: vec3f, col: vec4f, matD: vec4f, matA: vec4f) -> Lit {
    var dc = matD;
    if (u.mode.y != 0u) { dc = col; }
    var ac = matA;
    if (u.mode.z != 0u) { ac = col; }
    var acc = u.matEmissive.rgb + ac.rgb * u.ambient.rgb;
    var specularSum = vec3f(0.0);
    var high = vec3f(0.0);
    for (var i = 0u; i < 8u; i = i + 1u) {
        let l = u.lights[i];
        if (l.kind.y == 0u) { continue; }
        var dir = -l.direction.xyz;
        var att = 1.0;
        if (l.kind.x != 3u) {
            let d = l.position.xyz - P;
            let dist = length(d);
            if (dist > l.attenuation.w) { continue; }
            dir = d / max(dist, 1e-6);
            att = 1.0 / max(l.attenuation.x + l.attenuation.y * dist
                            + l.attenuation.z * dist * dist, 1e-6);
        }
        let ndl = dot(N, dir);
        acc = acc + att * (ac.rgb * l.ambient.rgb + dc.rgb * l.diffuse.rgb * max(ndl, 0.0));
        if (ndl > 0.0) {
            let ndh = max(dot(N, normalize(dir + E)), 0.0);
            if (u.mode.w != 0u) {
                specularSum = specularSum + att * u.matSpecular.rgb * l.specular.rgb * pow(ndh, u.fog.w);
            }
            if (l.kind.x == 3u) {
                high = high + l.diffuse.rgb * pow(ndh, 24.0) * min(4.0 * ndl, 1.0);
            }
        }
    }
    return Lit(vec4f(clamp(acc, vec3f(0.0), vec3f(1.0)), dc.a),
               vec4f(clamp(specularSum, vec3f(0.0), vec3f(1.0)), 0.0), high);
}

fn safeNormalize(v: vec3f) -> vec3f {
    let l = dot(v, v);
    if (l > 0.0) { return v * inverseSqrt(l); }
    return v;
}

fn transformVertex(pos: vec3f, nrm: vec3f, col: vec4f, uv: vec2f, matD: vec4f,
                   matA: vec4f) -> VertexOut {
    var o: VertexOut;
    var clip = u.wvp * vec4f(pos, 1.0);
    // Direct3D's pixel centres: half a pixel right and down.
    clip.x = clip.x + u.pixel.x * clip.w;
    clip.y = clip.y - u.pixel.y * clip.w;
    o.clip = clip;
    let P = (u.wv * vec4f(pos, 1.0)).xyz;
    let N = (u.wv * vec4f(nrm, 0.0)).xyz;
    o.viewPos = P;
    o.viewNormal = N;
    o.colour = col;
    o.matDiffuse = matD;
    o.matAmbient = matA;
    o.uv = uv;
    o.diffuse = col;
    o.specular = vec4f(0.0);
    if (u.mode.x != 0u) {
        let l = lightPoint(P, safeNormalize(N), vec3f(0.0, 0.0, -1.0), col, matD, matA);
        o.diffuse = l.diffuse;
        o.specular = l.specular;
    }
    o.fogFactor = 1.0;
    if (u.fog.z != 0.0) {
        o.fogFactor = clamp((u.fog.y - P.z) / max(u.fog.y - u.fog.x, 1e-6), 0.0, 1.0);
    }
    return o;
}

fn tileShare(x: i32, y: i32) -> f32 {
    let size = vec2i(textureDimensions(groundMap));
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) { return 0.0; }
    let seen = textureLoad(groundMap, vec2i(x, y), 0).r;
    if (seen > 0.75) { return 0.25; }
    if (seen > 0.25) { return 0.125; }
    return 0.0;
}

fn seenFactor(p: vec2f) -> f32 {
    if (u.groundAmbient.w != 0.0) { return 1.0; }
    let x = i32(round(p.x));
    let y = i32(round(p.y));
    return tileShare(x - 1, y) + tileShare(x, y) + tileShare(x - 1, y - 1) + tileShare(x, y - 1);
}

@vertex fn vertex_main(v: VertexIn) -> VertexOut {
    var pos = v.position;
    let mode = u.ground.x;
    if (mode != 0.0) {
        let wave = sin(pos.x * pos.y + u.ground.y);
        if (mode == 2.0) {
            if (pos.z < 0.0) {
                pos.z = wave * u.ground.z;
            } else {
                pos.z = (wave - 1.0) * u.ground.z * 0.5;
            }
        } else if (pos.z < -0.5) {
            pos.z = pos.z - wave * u.ground.w;
        }
    }
    // The ARGB word's bytes arrive as b, g, r, a.
    let col = v.colour.zyxw;
    var o = transformVertex(pos, v.normal, col, v.uv, u.matDiffuse, u.matAmbient);
    if (mode != 0.0) {
        let seen = seenFactor(v.position.xy);
        if (mode == 3.0) {
            o.diffuse = vec4f(0.0, 0.0, 0.0, 1.0 - seen);
        } else {
            var g = u.groundAmbient.rgb;
            for (var i = 0u; i < 8u; i = i + 1u) {
                let d = u.groundDir[i];
                if (d.w != 0.0) {
                    g = g + u.groundColor[i].rgb * max(dot(v.normal, d.xyz), 0.0);
                }
            }
            o.diffuse = vec4f(clamp(g, vec3f(0.0), vec3f(1.0)) * col.rgb * seen, col.a);
        }
    }
    return o;
}

fn poolVector(at: u32) -> vec3f {
    return vec3f(bitcast<f32>(partPool[at]), bitcast<f32>(partPool[at + 1u]),
                 bitcast<f32>(partPool[at + 2u]));
}

@vertex fn vertex_part(@builtin(vertex_index) vi: u32,
                       @builtin(instance_index) ii: u32) -> VertexOut {
    let inst = instances[ii];
    let a = (inst.frames.x + vi) * 9u;
    let b = (inst.frames.y + vi) * 9u;
    let t = bitcast<f32>(inst.frames.z);
    let pos = mix(poolVector(a), poolVector(b), t);
    let nrm = mix(poolVector(a + 3u), poolVector(b + 3u), t);
    let col = unpack4x8unorm(partPool[a + 6u]).zyxw;
    let uv = vec2f(bitcast<f32>(partPool[a + 7u]), bitcast<f32>(partPool[a + 8u]));
    let wpos = (inst.world * vec4f(pos, 1.0)).xyz;
    let wnrm = (inst.world * vec4f(nrm, 0.0)).xyz;
    return transformVertex(wpos, wnrm, col, uv, inst.diffuse, inst.ambient);
}

fn stageArgument(which: u32, tex: vec4f, diffuse: vec4f) -> vec4f {
    if (which == 2u) { return tex; }
    return diffuse;
}

fn stageOperation(op: u32, a: vec4f, b: vec4f) -> vec4f {
    if (op == 2u) { return a; }
    if (op == 4u) { return a * b; }
    return b;
}

fn alphaPasses(func: u32, alpha: f32, reference: f32) -> bool {
    let a = round(alpha * 255.0);
    switch (func) {
        case 1u: { return false; }
        case 2u: { return a < reference; }
        case 3u: { return a == reference; }
        case 4u: { return a <= reference; }
        case 5u: { return a > reference; }
        case 6u: { return a != reference; }
        case 7u: { return a >= reference; }
        default: { return true; }
    }
}

fn shade(i: VertexOut) -> vec4f {
    let tex = textureSampleBias(stageTexture, stageSampler,
                                clamp(i.uv, u.uvLimit.xy, u.uvLimit.zw), u.pixel.w);
    var diffuse = i.diffuse;
    var specular = i.specular;
    if (u.fx.x != 0u && u.mode.x != 0u && dot(i.viewNormal, i.viewNormal) > 1e-12) {
        let l = lightPoint(i.viewPos, normalize(i.viewNormal), normalize(-i.viewPos), i.colour,
                           i.matDiffuse, i.matAmbient);
        diffuse = l.diffuse;
        specular = vec4f(l.specular.rgb + 0.12 * l.highlight, 0.0);
    }
    var c = diffuse;
    if (u.stage.x != 1u) {
        let rgb = stageOperation(u.stage.x, stageArgument(u.stage.y, tex, diffuse),
                                 stageArgument(u.stage.z, tex, diffuse)).rgb;
        var a = diffuse.a;
        if (u.stage.w != 1u) {
            a = stageOperation(u.stage.w, stageArgument(u.stage2.x, tex, diffuse),
                               stageArgument(u.stage2.y, tex, diffuse)).a;
        }
        if (u.stage2.w != 0u && tex.a == 0.0) { discard; }
        c = vec4f(rgb, a);
    }
    c = vec4f(mix(u.fogColor.rgb, min(c.rgb + specular.rgb, vec3f(1.0)), i.fogFactor), c.a);
    if (u.stage2.z != 0u && !alphaPasses(u.stage2.z, c.a, u.pixel.z)) { discard; }
    return c;
}

@fragment fn fragment_main(i: VertexOut) -> @location(0) vec4f {
    return shade(i);
}

struct SceneOut {
    @location(0) colour: vec4f,
    @location(1) depth: f32,
    @location(2) normal: vec4f,
}

@fragment fn fragment_scene(i: VertexOut) -> SceneOut {
    // The face normal from the screen-space derivatives, taken before anything is discarded.
    var face = cross(dpdx(i.viewPos), dpdy(i.viewPos));
    var o: SceneOut;
    o.colour = shade(i);
    o.depth = i.viewPos.z;
    var n = i.viewNormal;
    let lit = u.mode.x != 0u;
    if (!lit || dot(n, n) <= 1e-12) {
        if (dot(face, face) < 1e-30) { face = vec3f(0.0, 0.0, -1.0); }
        face = normalize(face);
        if (dot(face, i.viewPos) > 0.0) { face = -face; }
        n = face;
    } else {
        n = normalize(n);
    }
    var kind = 0.5;
    if (lit) { kind = 1.0; }
    if (u.fx.y != 0u) { kind = 0.49 * clamp(o.colour.a, 0.0, 1.0); }
    if (u.fx.z != 0u) {
        n = normalize((u.wv * vec4f(0.0, 0.0, 1.0, 0.0)).xyz);
        kind = 0.5;
    }
    o.normal = vec4f(n * 0.5 + 0.5, kind);
    return o;
}
)WGSL";
