// Part batching: DrawPart, the runs of the part pools and GXFlushParts.
#include "GXParts.h"

#include "GXCore.h"
#include "GXDevice.h"
#include "GXDraw.h"
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXLock.h"
#include "GXPipeline.h"
#include "GXSurface.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Identifies a run by where its data lies, not by what it holds. The kind belongs to the key
// because it sets the element size: one address read as vertices and as indices gives two runs.
struct GXPartSource
{
    const void* data;
    uint64_t count;
    uint64_t kind;
    bool operator==(const GXPartSource& other) const
    {
        return data == other.data && count == other.count && kind == other.kind;
    }
};

struct GXPartSourceHash
{
    size_t operator()(const GXPartSource& source) const
    {
        return (reinterpret_cast<uintptr_t>(source.data) >> 4) * 0x9E3779B97F4A7C15ull ^
               source.count * 31 ^ source.kind;
    }
};

// What is known of a run already in a pool. The copies of its first and last element have room for
// the largest element, 36 bytes; an index run uses only the first two bytes of each.
struct GXPartRun
{
    // Counted in bytes from the start of the pool. Runs are laid end to end in whole elements, so
    // a vertex offset divides evenly by 36 and an index offset by 4.
    uint64_t offset;
    uint8_t first[36];
    uint8_t last[36];
    // Of every byte of the run: a model whose middle is rewritten in place (a rising volcano,
    // a crack that opens) keeps its first and last elements and its address. Models are
    // rewritten between frames, so a run is hashed once per submission (the one it was last
    // checked in) however many parts draw it.
    uint64_t hash;
    // The core's submissionCount when the whole run was last hashed or stored.
    uint64_t checkedAt;
};

// One entry of a direct-mapped cache in front of the map; a colliding key simply replaces it. The
// pointer leads into the map, whose nodes stay put when it grows, so it holds until the map is
// cleared.
struct GXPartRecent
{
    GXPartSource key{nullptr, 0, 0};
    GXPartRun* run = nullptr;
};

constexpr size_t kRecentEntries = 4096;

// The runs are looked up by key only; nothing walks the map, so its order never matters.
std::unordered_map<GXPartSource, GXPartRun, GXPartSourceHash> sPartRuns;
GXPartRecent sPartRecent[kRecentEntries];
// Compared before and after a group of PartRun calls, it shows whether a later call voided the
// offsets that an earlier one returned.
uint64_t sPartPoolsEmptied = 0;

// The one open batch, shared by all devices. A null owner means that none is open. `instances` and
// `groups` run in parallel: entry i of both describes the same part, in arrival order.
struct GXPartBatch
{
    GXDeviceData* owner = nullptr;
    uint64_t stateVersion = 0;
    GXMATERIAL material{};
    GXSurfaceData* target = nullptr;
    GXSurfaceData* depth = nullptr;
    bool scene = false;
    std::vector<GXPartInstance> instances;
    std::vector<GXPartGroup> groups;
    // The texture that the next added part will be grouped under; it changes only when the stage
    // texture does.
    GXSurfaceData* current = nullptr;
    std::vector<GXSurface*> held;
    // Set for the whole of GXFlushParts, so that a nested call returns at once instead of drawing
    // the same instances again.
    bool flushing = false;
    // Working storage of the flush, kept to spare allocations.
    std::vector<uint32_t> order;
    // An open-addressed hash table of group numbers, with -1 for a free slot. The three vectors
    // after it chain the instances of each group.
    std::vector<int32_t> slots;
    std::vector<uint32_t> groupFirst;
    std::vector<uint32_t> groupNext;
    std::vector<uint32_t> groupLast;
    std::vector<GXPartInstance> ordered;
    // The stretches of the ordered instances sharing a group: their groups and their ends.
    std::vector<GXPartGroup> spanGroups;
    std::vector<uint32_t> spanEnds;
};

GXPartBatch sBatch;

// Bytes per element in the caller's data, not in the pool: a vertex without colours has 32 bytes
// here but takes 36 once stored.
size_t ElementSize(const uint64_t kind)
{
    return kind == kGXPartIndices ? 2 : kind != 0 ? 36 : 32;
}

size_t RecentIndex(const GXPartSource& key)
{
    return ((key.count * 31) ^ (reinterpret_cast<uintptr_t>(key.data) / 16) ^ key.kind) %
           kRecentEntries;
}

// The order matters. Batched instances hold pool offsets, so they are drawn first; the submission
// then sends off the recorded draws before the pools are filled from the start again. The recent
// entries must go together with the map, as they point into it.
void EmptyPools()
{
    GXFlushParts();
    GXCore& core = GXGetCore();
    core.Submit();
    core.partStorageFill = core.partStorageWritten = 0;
    core.partIndexFill = core.partIndexWritten = 0;
    core.partStorageStaging.clear();
    core.partIndexStaging.clear();
    sPartRuns.clear();
    for (GXPartRecent& entry : sPartRecent)
        entry = GXPartRecent{};
    ++sPartPoolsEmptied;
    GXSceneForgetParts();
}

void Append(std::vector<uint8_t>& staging, const uint8_t* const data, const uint64_t count,
            const uint64_t kind)
{
    if (kind == kGXPartIndices) {
        staging.insert(staging.end(), data, data + count * 2);
        // An odd count gets two zero bytes, so that the run takes the multiple of four bytes that
        // PartRun adds to the fill: 5 indices are 10 bytes, stored as 12.
        if ((count & 1) != 0)
            staging.insert(staging.end(), 2, 0);
    } else if (kind != 0) {
        staging.insert(staging.end(), data, data + count * 36);
    } else {
        // Widened: position and normal, white, then u and v.
        const size_t at = staging.size();
        // Both vertex kinds end up with one 36-byte layout, so a single shader path can read them.
        // For example, vertex 2 is read from byte 64 and written at byte 72 of the run, its u and
        // v moving from 24 to 28 within the vertex.
        staging.resize(at + count * 36);
        uint8_t* out = staging.data() + at;
        const uint32_t white = 0xFFFFFFFFu;
        for (uint64_t i = 0; i < count; ++i, out += 36) {
            std::memcpy(out, data + i * 32, 24);
            std::memcpy(out + 24, &white, 4);
            std::memcpy(out + 28, data + i * 32 + 24, 8);
        }
    }
}

// Ends the batch without drawing it. The vectors keep their capacity for the next one, and the
// surfaces are released last, when no group refers to their textures any more.
void CloseBatch()
{
    sBatch.instances.clear();
    sBatch.groups.clear();
    sBatch.owner = nullptr;
    sBatch.current = nullptr;
    for (GXSurface* const surface : sBatch.held)
        surface->Release();
    sBatch.held.clear();
}

// Tells which of the batch's two uniform blocks a texture needs. The key setting is read from the
// top level, as the texture at hand may be a lower level of a chain.
bool Keyed(const GXDeviceData& device, const GXSurfaceData* const texture)
{
    if (texture == nullptr || device.renderStates[kGXRSColorKeyEnable] == 0)
        return false;
    const GXSurfaceData* const top = texture->topLevel != nullptr ? texture->topLevel : texture;
    return top->keyEnabled;
}

// The order of the instances: grouped by texture and index list (groups in the order of their
// first instance, instances in arrival order), or arrival order for a blended batch that does
// not write depth.
void ComputeOrder(const bool grouped)
{
    const uint32_t count = static_cast<uint32_t>(sBatch.instances.size());
    std::vector<uint32_t>& order = sBatch.order;
    order.resize(count);
    // Blended parts that leave depth alone show through each other, so their drawing order is
    // visible and must be kept.
    if (!grouped) {
        for (uint32_t i = 0; i < count; ++i)
            order[i] = i;
        return;
    }
    // The table is a power of two at least twice the instance count, so the mask below works as a
    // remainder and a probe always meets a free slot: 40 instances get 128 slots.
    size_t slotCount = 64;
    while (slotCount < 2 * static_cast<size_t>(count))
        slotCount *= 2;
    sBatch.slots.assign(slotCount, -1);
    sBatch.groupFirst.clear();
    sBatch.groupLast.clear();
    sBatch.groupNext.assign(count, UINT32_MAX);
    for (uint32_t i = 0; i < count; ++i) {
        const GXPartGroup& group = sBatch.groups[i];
        // The hash only picks where to start; the full comparison below decides. Different groups
        // that land on one slot move on to the next, wrapping at the end.
        size_t slot = (reinterpret_cast<uintptr_t>(group.texture) / 16 * 0x9E3779B1u ^
                       group.indexOffset * 31 ^ group.indexCount) &
                      (slotCount - 1);
        while (true) {
            const int32_t held = sBatch.slots[slot];
            if (held < 0) {
                sBatch.slots[slot] = static_cast<int32_t>(sBatch.groupFirst.size());
                sBatch.groupFirst.push_back(i);
                sBatch.groupLast.push_back(i);
                break;
            }
            if (sBatch.groups[sBatch.groupFirst[static_cast<size_t>(held)]] == group) {
                // Links the instance behind the last one of its group, which keeps the arrival
                // order within the group.
                sBatch.groupNext[sBatch.groupLast[static_cast<size_t>(held)]] = i;
                sBatch.groupLast[static_cast<size_t>(held)] = i;
                break;
            }
            slot = (slot + 1) & (slotCount - 1);
        }
    }
    // Walks the chains one after the other. Parts with groups A, B, A, at positions 0, 1, 2, come
    // out as 0, 2, 1, so the two A parts can share a draw.
    uint32_t at = 0;
    for (const uint32_t first : sBatch.groupFirst) {
        for (uint32_t i = first; i != UINT32_MAX; i = sBatch.groupNext[i])
            order[at++] = i;
    }
}

} // namespace

void GXEmptyPartPools()
{
    EmptyPools();
}

uint64_t GXPartPoolsEmptied()
{
    return sPartPoolsEmptied;
}

const GXDeviceData* GXBatchOwner()
{
    return sBatch.owner;
}

unsigned long GXBatchInstances()
{
    return static_cast<unsigned long>(sBatch.instances.size());
}

void GXEndBatchOf(const GXDeviceData* const device)
{
    // Another device's batch is left open. The null test keeps a null `device` from matching the
    // state in which no batch is open.
    if (sBatch.owner != nullptr && sBatch.owner == device)
        GXFlushParts();
}

// A 64-bit hash of the bytes (FNV-1a over 8-byte words, the tail bytes one by one).
uint64_t RunHash(const uint8_t* const bytes, const size_t size)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    size_t at = 0;
    // Words are copied out with memcpy because the data need not be aligned to 8 bytes. A run of
    // 20 bytes takes two words and then four single bytes.
    for (; at + 8 <= size; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
    }
    for (; at < size; ++at)
        hash = (hash ^ bytes[at]) * 0x100000001B3ull;
    return hash;
}

// Finds or uploads a run in steps of rising cost: the recent entry, the map, a comparison of both
// ends, a hash of all the bytes, and last a copy into the staging buffer. A call that copies may
// empty both pools, which voids every offset returned earlier and closes the open batch.
uint64_t PartRun(const void* const data, const uint64_t count, const uint64_t kind)
{
    const GXPartSource key{data, count, kind};
    const size_t elementSize = ElementSize(kind);
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    // Needs a count of at least one; GXDevice::DrawPart turns away empty parts before they get
    // here.
    const uint8_t* const lastElement = bytes + (count - 1) * elementSize;
    GXPartRecent& recent = sPartRecent[RecentIndex(key)];
    GXPartRun* run = nullptr;
    if (recent.run != nullptr && recent.key == key) {
        run = recent.run;
    } else {
        const auto found = sPartRuns.find(key);
        if (found != sPartRuns.end())
            run = &found->second;
    }
    GXCore& core = GXGetCore();
    // Comparing the ends is cheap and done at every call. Within one submission it is the whole
    // check; the bytes between are hashed again once submissionCount has moved on.
    const bool endsKept = run != nullptr && std::memcmp(run->first, bytes, elementSize) == 0 &&
                          std::memcmp(run->last, lastElement, elementSize) == 0;
    if (endsKept && run->checkedAt == core.submissionCount) {
        recent = GXPartRecent{key, run};
        return run->offset;
    }
    const uint64_t hash = RunHash(bytes, static_cast<size_t>(count) * elementSize);
    // The content is unchanged since an earlier submission: noting the current count spares the
    // hash for the other parts that draw this run before the next one.
    if (endsKept && run->hash == hash) {
        run->checkedAt = core.submissionCount;
        recent = GXPartRecent{key, run};
        return run->offset;
    }
    const bool indices = kind == kGXPartIndices;
    // The space taken in the pool, not in the source. Index runs are rounded up to four bytes, so
    // 5 indices take 12 and 6 also take 12; vertices count 36 bytes whatever their kind.
    const uint64_t size = indices ? (count * 2 + 3) & ~3ull : count * 36;
    const uint64_t poolSize = indices ? kGXPartIndexSize : kGXPartStorageSize;
    // With a quarter of the pool as the limit, the two vertex runs of a part fill at most half of
    // it, so both fit together after the pool has been emptied.
    if (size > poolSize / 4)
        return kGXPartTooLarge;
    // A reference, so it reads zero after EmptyPools has reset the fill, and the run then starts
    // at offset 0.
    unsigned long& fill = indices ? core.partIndexFill : core.partStorageFill;
    if (fill + size > poolSize)
        EmptyPools();
    Append(indices ? core.partIndexStaging : core.partStorageStaging, bytes, count, kind);
    // Looked up afresh because EmptyPools may have cleared the map, leaving `run` pointing
    // nowhere. A changed run reuses its entry but gets a new place: the old bytes stay in the
    // pool, where parts already batched still read them.
    GXPartRun& stored = sPartRuns[key];
    stored.offset = fill;
    std::memcpy(stored.first, bytes, elementSize);
    std::memcpy(stored.last, lastElement, elementSize);
    stored.hash = hash;
    stored.checkedAt = core.submissionCount;
    sPartRecent[RecentIndex(key)] = GXPartRecent{key, &stored};
    fill += static_cast<unsigned long>(size);
    return stored.offset;
}

// Does on the CPU what a part's instance record otherwise supplies. The part's world matrix and
// its diffuse and ambient colours are lent to the device for one plain draw and then put back.
GXResult DrawPartVertices(GXDeviceData& device, const GXPART& part)
{
    const size_t stride = part.hasColours != 0 ? 36 : 32;
    const uint8_t* const a = static_cast<const uint8_t*>(part.frameA);
    const uint8_t* const b = part.frameB != nullptr ? static_cast<const uint8_t*>(part.frameB) : a;
    // Without a second frame both pointers name frame A and the weight is 0, so the mix returns
    // frame A.
    const float t = part.frameB != nullptr ? part.blend : 0.0f;
    std::vector<uint8_t> vertices(part.vertexCount * 36);
    for (uint64_t i = 0; i < part.vertexCount; ++i) {
        float va[6];
        float vb[6];
        std::memcpy(va, a + i * stride, sizeof va);
        std::memcpy(vb, b + i * stride, sizeof vb);
        float mixed[6];
        // Position and normal are mixed linearly, and the normal is not made unit length here.
        // With t = 0.25, values of 0 and 8 give 2.
        for (int c = 0; c < 6; ++c)
            mixed[c] = (1.0f - t) * va[c] + t * vb[c];
        uint8_t* const out = vertices.data() + i * 36;
        std::memcpy(out, mixed, sizeof mixed);
        const uint32_t white = 0xFFFFFFFFu;
        if (part.hasColours != 0)
            std::memcpy(out + 24, a + i * stride + 24, 4);
        else
            std::memcpy(out + 24, &white, 4);
        // Texture coordinates are the last 8 bytes of either layout: at 24 in a 32-byte vertex, at
        // 28 in a 36-byte one. Like the colour, they come from frame A alone.
        std::memcpy(out + 28, a + i * stride + stride - 8, 8);
    }
    const GXMATRIX world = device.transforms[kGXTransformWorld];
    const GXMATERIAL material = device.material;
    std::memcpy(device.transforms[kGXTransformWorld].m, part.world, sizeof part.world);
    std::memcpy(&device.material.diffuse, part.diffuse, sizeof part.diffuse);
    std::memcpy(&device.material.ambient, part.ambient, sizeof part.ambient);
    // The uniform data is marked stale both after the change and after the restore, so that
    // neither this draw nor the next one uses the other's matrix and material.
    device.uniformDirty = 1;
    const GXResult result = GXDraw(device, kGXTriangleList, vertices.data(), nullptr, 0,
                                   part.vertexCount, part.indices, part.indexCount);
    device.transforms[kGXTransformWorld] = world;
    device.material = material;
    device.uniformDirty = 1;
    return result;
}

// Joins the part to the open batch or opens a new one. Ending a scene or emptying the pools can
// close the batch halfway through, so the steps sit in a loop that starts again whenever the
// device no longer owns it.
GXResult GXDrawPart(GXDeviceData& device, const GXPART& part)
{
    const uint64_t* const rs = device.renderStates;
    const GXEffectRecord& effects = GXGetEffects();
    // Factor 2 stands for one on both sides, so source and destination are simply added. With both
    // light effects on, such parts go through the plain draw.
    const bool additive =
        rs[kGXRSAlphaBlendEnable] != 0 && rs[kGXRSSrcBlend] == 2 && rs[kGXRSDestBlend] == 2;
    if (additive && effects.fireLight != 0 && effects.glowLights != 0)
        return DrawPartVertices(device, part);
    const uint64_t kind = part.hasColours != 0 ? 1 : 0;
    while (true) {
        const GXMATERIAL& material = device.material;
        // Diffuse and ambient are left out of the comparison because each instance carries its
        // own. Specular, emissive and power sit in the batch's one material, so a change in them
        // starts a new batch, as does a full one.
        const bool continues =
            sBatch.owner == &device && sBatch.stateVersion == device.stateVersion &&
            std::memcmp(&sBatch.material.specular, &material.specular, sizeof material.specular) ==
                0 &&
            std::memcmp(&sBatch.material.emissive, &material.emissive, sizeof material.emissive) ==
                0 &&
            sBatch.material.power == material.power &&
            sBatch.instances.size() < kGXMaxBatchInstances;
        if (!continues) {
            // The old batch must be drawn before the fields below are overwritten, since the flush
            // reads its target, depth and material from them.
            GXFlushParts();
            GXDrawSurfaces surfaces;
            if (!GXPrepareTarget(device, surfaces))
                return kGXFailed;
            sBatch.scene = surfaces.scene;
            sBatch.owner = &device;
            sBatch.stateVersion = device.stateVersion;
            sBatch.material = material;
            sBatch.target = surfaces.target;
            sBatch.depth = surfaces.depth;
            sBatch.current = nullptr;
        }
        GXSurfaceData* const texture = GXStageTexture(device);
        if (texture != sBatch.current) {
            if (texture != nullptr) {
                // Ending a scene for this texture can flush the batch just opened or continued.
                // The ownership test notices that and goes round again.
                GXSceneEndFor(texture->Top());
                if (sBatch.owner != &device)
                    continue;
                texture->ForGPURead();
            }
            if (effects.castersOnly == 0) {
                if (texture != nullptr) {
                    // Groups keep bare texture pointers, so the batch holds a reference until it
                    // closes. Going from A to B and back to A takes three references, and
                    // CloseBatch gives back three.
                    device.textures[0]->AddRef();
                    sBatch.held.push_back(device.textures[0]);
                }
                sBatch.current = texture;
            }
        }
        uint64_t frameA = 0;
        uint64_t frameB = 0;
        uint64_t indices = 0;
        // If any of the three calls empties the pools, offsets obtained before it are void, so all
        // three are asked for again. The second round finds the late runs in place and adds the
        // missing ones to nearly empty pools.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const uint64_t emptied = sPartPoolsEmptied;
            frameA = PartRun(part.frameA, part.vertexCount, kind);
            frameB = part.frameB != nullptr ? PartRun(part.frameB, part.vertexCount, kind) : frameA;
            indices = PartRun(part.indices, part.indexCount, kGXPartIndices);
            if (sPartPoolsEmptied == emptied)
                break;
        }
        if (frameA == kGXPartTooLarge || frameB == kGXPartTooLarge || indices == kGXPartTooLarge)
            return DrawPartVertices(device, part);
        // Emptying the pools flushed and closed the batch. The next round opens a new one and
        // finds the runs already uploaded.
        if (sBatch.owner != &device)
            continue;
        GXPartInstance instance;
        std::memcpy(instance.world, part.world, sizeof instance.world);
        std::memcpy(instance.diffuse, part.diffuse, sizeof instance.diffuse);
        std::memcpy(instance.ambient, part.ambient, sizeof instance.ambient);
        // Frames are stored as vertex numbers, not bytes: an offset of 720 becomes vertex 20.
        instance.frames[0] = static_cast<uint32_t>(frameA / 36);
        instance.frames[1] = static_cast<uint32_t>(frameB / 36);
        // The weight travels as the raw bits of the float in an integer slot. It stays 0, which is
        // also the bits of 0.0f, when there is no second frame.
        uint32_t blend = 0;
        if (part.frameB != nullptr)
            std::memcpy(&blend, &part.blend, sizeof blend);
        instance.frames[2] = blend;
        instance.frames[3] = 0;
        // Parts of the batch are noted for the scene as the batch is drawn, in its order; a part
        // that only casts shadows is noted now.
        if (effects.castersOnly != 0 && sBatch.scene && rs[kGXRSZEnable] != 0 &&
            rs[kGXRSZWriteEnable] != 0) {
            const GXPartGroup group{texture, indices, part.indexCount};
            const uint32_t end = 1;
            GXSceneNoteParts(device, &instance, &group, &end, 1, kGXSceneCopyInstances, false);
        }
        if (effects.castersOnly == 0) {
            sBatch.instances.push_back(instance);
            sBatch.groups.push_back(GXPartGroup{sBatch.current, indices, part.indexCount});
        }
        return kGXOK;
    }
}

// A suppressed scene answers OK before the arguments are looked at, even for a null part. Missing
// data is an error, while a part too small to hold a triangle is accepted and draws nothing.
GXResult GXDevice::DrawPart(const GXPART* const part)
{
    GXLockGuard guard;
    if (GXSceneSuppressed())
        return kGXOK;
    if (part == nullptr || mData->renderTarget == nullptr || part->frameA == nullptr ||
        part->indices == nullptr)
        return kGXInvalidArgument;
    if (part->vertexCount == 0 || part->indexCount < 3)
        return kGXOK;
    if (!GXGetCore().Started())
        return kGXFailed;
    return GXDrawPart(*mData, *part);
}

// Draws the open batch in four steps: order the instances, cut them into spans, write the rings,
// and issue one draw per span. The render states are read from the device now, not from a copy
// taken when the parts were added.
void GXFlushParts()
{
    if (sBatch.owner == nullptr || sBatch.flushing)
        return;
    sBatch.flushing = true;
    GXDeviceData& device = *sBatch.owner;
    GXCore& core = GXGetCore();
    const uint64_t* const rs = device.renderStates;
    const size_t count = sBatch.instances.size();
    // A batch can be open without instances, for example when its parts were only noted as shadow
    // casters or were too large for the pools. It still has to be closed to give back its
    // textures.
    if (count == 0) {
        CloseBatch();
        sBatch.flushing = false;
        return;
    }
    const bool blended = rs[kGXRSAlphaBlendEnable] != 0;
    ComputeOrder(!blended || (rs[kGXRSZEnable] != 0 && rs[kGXRSZWriteEnable] != 0));
    sBatch.ordered.resize(count);
    // A batch drawn into the scene with depth writes casts shadows; its parts' receiver points
    // are noted as the instances are put in order.
    const bool casts = sBatch.scene && rs[kGXRSZEnable] != 0 && rs[kGXRSZWriteEnable] != 0;
    GXScenePoints points;
    if (casts && GXSceneOpenPoints(device, count, points)) {
        for (size_t i = 0; i < count; ++i) {
            const GXPartInstance& instance = sBatch.instances[sBatch.order[i]];
            sBatch.ordered[i] = instance;
            GXSceneNotePoint(points, instance.world);
        }
        GXSceneClosePoints(points);
    } else {
        for (size_t i = 0; i < count; ++i)
            sBatch.ordered[i] = sBatch.instances[sBatch.order[i]];
    }
    // The stretches of one texture and index list, each drawn with one instanced draw.
    sBatch.spanGroups.clear();
    sBatch.spanEnds.clear();
    // In grouped order each group forms one span. In arrival order only neighbours join, so A, A,
    // B, A gives the ends 2, 3 and 4.
    for (size_t at = 0; at < count;) {
        const GXPartGroup& group = sBatch.groups[sBatch.order[at]];
        size_t end = at + 1;
        while (end < count && sBatch.groups[sBatch.order[end]] == group)
            ++end;
        sBatch.spanGroups.push_back(group);
        sBatch.spanEnds.push_back(static_cast<uint32_t>(end));
        at = end;
    }
    const unsigned long bytes = static_cast<unsigned long>(count * sizeof(GXPartInstance));
    // Rounded up to a whole record, because the draws address instances by number. With 112-byte
    // records, a use of 120 bytes starts the batch at 224.
    const unsigned long instanceAt = (core.instanceRingUse + sizeof(GXPartInstance) - 1) /
                                     sizeof(GXPartInstance) * sizeof(GXPartInstance);
    const unsigned long uniformAt = (core.uniformRingUse + 255) & ~255ul;
    // Checks the room for all instances and for two uniform blocks together, so a submission
    // needed for space comes before the first block is written.
    if (instanceAt + bytes > kGXInstanceBufferSize ||
        uniformAt + 2 * 256 + sizeof(GXFixedFunctionUniform) > kGXUniformRingSize)
        core.Submit();

    // The blocks of the batch: the identity world and the batch's material, one for textures
    // without a colour key and one for those with one, each when first needed.
    const GXMATRIX world = device.transforms[kGXTransformWorld];
    // The uniform code reads the device, so its matrix and material are swapped for the batch's
    // and restored afterwards. The identity is right here because each instance has its own world
    // matrix.
    const GXMATERIAL material = device.material;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            device.transforms[kGXTransformWorld].m[r][c] = r == c ? 1.0f : 0.0f;
    device.material = sBatch.material;
    unsigned long blocks[2] = {0, 0};
    bool built[2] = {false, false};
    for (size_t i = 0; i < count; ++i) {
        GXSurfaceData* const texture = sBatch.groups[sBatch.order[i]].texture;
        const int keyed = Keyed(device, texture) ? 1 : 0;
        if (!built[keyed]) {
            blocks[keyed] = GXPutUniform(device, texture);
            built[keyed] = true;
        }
    }
    device.transforms[kGXTransformWorld] = world;
    device.material = material;

    const unsigned long offset =
        core.Ring(core.instanceBuffer, core.instanceRingUse, kGXInstanceBufferSize,
                  sBatch.ordered.data(), bytes, sizeof(GXPartInstance));
    // The ring was asked for record alignment, so this division leaves no remainder.
    const uint32_t firstInstance = static_cast<uint32_t>(offset / sizeof(GXPartInstance));
    // The scene's casters draw these instances from where the batch put them.
    if (casts)
        GXSceneNoteParts(device, sBatch.ordered.data(), sBatch.spanGroups.data(),
                         sBatch.spanEnds.data(), sBatch.spanEnds.size(), firstInstance, true);
    GXDrawTarget drawTarget;
    drawTarget.depthSurface = sBatch.depth != nullptr;
    drawTarget.targetAlpha = sBatch.target->pixelFormat.alphaMask != 0;
    drawTarget.scene = sBatch.scene;
    drawTarget.sceneMultisampled = sBatch.scene && GXSceneMultisampled();
    drawTarget.receiverEffect = GXGetEffects().receiver != 0;
    // Primitive 2 is the triangle list, the only form that parts are drawn in.
    const uint64_t key = GXDrawKey(device, 2, drawTarget) | kGXKeyPart;
    // When the pipeline is missing or the viewport is empty, no draw is issued, but the batch is
    // still closed below and its parts are lost for this frame.
    if (BeginDraw(device, sBatch.target, sBatch.depth, key)) {
        core.SetGroup(1, core.storageGroup, 0, false);
        core.SetIndexBuffer(core.partIndex, 0, kGXPartIndexSize);
        GXStats& stats = GXGetStats();
        const GXSurfaceData* bound = nullptr;
        // A null texture is a valid group value, so `bound` alone could not tell that nothing has
        // been bound yet.
        bool anyBound = false;
        size_t at = 0;
        for (size_t span = 0; span < sBatch.spanEnds.size(); ++span) {
            const GXPartGroup& group = sBatch.spanGroups[span];
            const size_t end = sBatch.spanEnds[span];
            if (!anyBound || bound != group.texture) {
                GXBindTexture(device, group.texture, blocks[Keyed(device, group.texture) ? 1 : 0]);
                bound = group.texture;
                anyBound = true;
            }
            // The whole index pool is bound, so a group is picked by its first index, the byte
            // offset divided by two. Spans ending at 2 and 3 draw two instances from firstInstance
            // and then one from firstInstance + 2.
            gWGPU->wgpuRenderPassEncoderDrawIndexed(
                core.pass, static_cast<uint32_t>(group.indexCount), static_cast<uint32_t>(end - at),
                static_cast<uint32_t>(group.indexOffset / 2), 0,
                firstInstance + static_cast<uint32_t>(at));
            ++stats.partDraws;
            at = end;
        }
        stats.parts += static_cast<unsigned long>(count);
    }
    CloseBatch();
    sBatch.flushing = false;
}
