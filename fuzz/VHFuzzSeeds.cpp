// Writes the starting corpora of the fuzz targets, each made by the project's own writers: implode
// streams, "PK01" blocks, archives made by FSArchive::Create, saved chunks, saved and network
// strings, the text forms of the synthetic data root and their compiled tables, a config.ini,
// code-page text, text-stream scripts, engine messages, the lobby settings and persistent files of
// the hole punching, saved teams, game options and environment chunks, unit AI scripts,
// civilization files, game messages, saved herds, computer players' blocks, saved attack goals and
// saved games, JSON texts, glTF documents and PNG images.
//   vh_fuzz_seeds <folder>    writes <folder>/<target>/<seed> for every target
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <cstring>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "ESChecksum.h"
#include "FSArchive.h"
#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPersistentList.h"
#include "GEMemoryRasterizer.h"
#include "GETexture.h"
#include "VHDemoModels.h"
#include "VHLobbyLayouts.h"
#include "VHLobbySettings.h"
#include "LobbyPrefs.h"
#include "LobbyStaging.h"
#include "VHLobbyGame.h"
#include "LobbyWire.h"
#include "VHOpenFormatFiles.h"
#include "NEEngineMessages.h"
#include "NEMessage.h"
#include "PlatCodePage.h"
#include "PlatConfigStore.h"
#include "PlatFontEmbedded.h"
#include "UDCLCodecFuzzSupport.h"
#include "UDataCompression.h"
#include "UString.h"
#include "UWideString.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHStorm.h"
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHDataRootMods.h"
#include "VHDataRootMusic.h"
#include "VHDataRootSounds.h"
#include "VHDbDataRoot.h"
#include "VHDbFuzzTables.h"
#include "VHEnvironmentManager.h"
#include "VHFuzzRecord.h"
#include "VHFuzzSupport.h"
#include "VHCalamity.h"
#include "VHCampaign.h"
#include "VHTeam.h"
#include "VHPChatLog.h"
#include "VHHerd.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPExplorationManager.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHCPPersonnel.h"
#include "VHCPResourceCenter.h"
#include "VHCPWallManager.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHPathManager.h"
#include "VHComputerPlayer.h"
#include "VHAnimal.h"
#include "VHHumanPlayer.h"
#include "VHTechTree.h"
#include "VHGameOptions.h"
#include "VHMessage.h"
#include "VHMSelectionMessages.h"
#include "VHMConstructionOrders.h"
#include "VHMMovementOrders.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGUnloadTransport.h"
#include "VHMap.h"
#include "VHModSaveBlock.h"
#include "VHPersistentRegistry.h"
#include "VHPersistentTestSupport.h"
#include "VHPhysics.h"
#include "VHSaveLoad.h"
#include "VHWorld.h"
// The staging session, tech-tree, calamity-table and map-chunk seeds.
#include "GETerrainMesh.h"
#include "VHDbCalamityRows.h"
#include "VHJoinIdentity.h"
#include "VHMChatMessages.h"
#include "VHMStagingMessages.h"
#include "VHInterfaceRoot.h"
#include "VHRandomMapRoot.h"
#include "VHOnlineFiles.h"
#include "VHGUIFixtures.h"
#include "WriteBuffer.h"
#include "Blowfish.h"
#include "ElGamal.h"
#include "IntegerPacking.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::filesystem::path gOut;
bool gFailed = false;

void Seed(const char* target, const std::string& name, const Bytes& bytes)
{
    const std::filesystem::path folder = gOut / target;
    std::filesystem::create_directories(folder);
    FILE* const file = std::fopen((folder / name).c_str(), "wb");
    if (file == nullptr ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
        std::fprintf(stderr, "vh_fuzz_seeds: cannot write %s/%s\n", target, name.c_str());
        gFailed = true;
    }
    if (file != nullptr)
        std::fclose(file);
}

Bytes Prefixed(uint8_t first, const Bytes& rest)
{
    Bytes bytes{first};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes FileBytes(const FSMemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetDataLength());
}

// Sample data: prose, a repeated pattern, bytes of every value, and nothing.
std::vector<Bytes> Samples()
{
    std::string prose;
    for (int i = 0; i < 40; ++i)
        prose += "The quick brown fox jumps over the lazy dog " + std::to_string(i) + ".\r\n";
    Bytes pattern(3000);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>((i * 7) % 13);
    Bytes every(256);
    for (size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<uint8_t>(i);
    return {Text(prose), pattern, every, Bytes(), Text("a")};
}

Bytes Implode(const Bytes& data, unsigned int mode, unsigned int dictionary)
{
    std::vector<char> work(kUDCImplodeWorkSize, 0);
    VHFuzz::CodecTransfer transfer{data.data(), data.size(), 0, 0, {}};
    if (implode(VHFuzz::CodecRead, VHFuzz::CodecWrite, work.data(), &transfer, &mode,
                &dictionary) != kUDCOK)
        gFailed = true;
    return transfer.mOutput;
}

void CodecSeeds()
{
    const std::vector<Bytes> samples = Samples();
    const unsigned int dictionaries[] = {1024, 2048, 4096};
    for (size_t s = 0; s < samples.size(); ++s) {
        for (unsigned int mode = 0; mode < 2; ++mode) {
            for (unsigned int d = 0; d < 3; ++d) {
                const Bytes stream = Implode(samples[s], mode, dictionaries[d]);
                const std::string name =
                    std::to_string(s) + "-" + std::to_string(mode) + "-" + std::to_string(d);
                Seed("vhblast_explode", name, stream);
                Seed("dcl_explode", name, Prefixed(static_cast<uint8_t>(s * 3), stream));
            }
        }
        Seed("dcl_roundtrip", std::to_string(s), Prefixed(static_cast<uint8_t>(s * 5), samples[s]));

        UDataCompression codec;
        const Bytes& data = samples[s];
        Bytes block(data.size() + 64);
        unsigned long length = 0;
        if (codec.Compress(reinterpret_cast<const char*>(data.data()), data.size(),
                           reinterpret_cast<char*>(block.data()), block.size(), length,
                           4096) == keseOK) {
            block.resize(length);
            Seed("pk01_decompress", std::to_string(s), block);
        }
    }
}

void ArchiveSeeds()
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::filesystem::create_directories(scratch.Native("members/sub"));
    const std::vector<Bytes> samples = Samples();
    scratch.Write("members/readme.txt", samples[0].data(), samples[0].size());
    scratch.Write("members/sub/pattern.dat", samples[1].data(), samples[1].size());
    scratch.Write("members/sub/every.bin", samples[2].data(), samples[2].size());
    scratch.Write("members/empty.txt", nullptr, 0);
    const std::string archiveName = scratch.Game("seed.raxk");
    for (int recurse = 0; recurse < 2; ++recurse) {
        FSArchive archive(FSFileSpec(UString(archiveName.c_str())));
        archive.SetTag(UWideString("version"), UWideString("1.0"));
        archive.SetTag(UWideString("author"), UWideString("Varnhold"));
        if (archive.Create(FSFileSpec(UString(scratch.Game("members\\").c_str())), UString("*"),
                           2048, recurse != 0) != keseOK) {
            gFailed = true;
            return;
        }
        FILE* const file = std::fopen(scratch.Native("seed.raxk").c_str(), "rb");
        Bytes bytes;
        for (int c = file != nullptr ? std::fgetc(file) : EOF; c != EOF; c = std::fgetc(file))
            bytes.push_back(static_cast<uint8_t>(c));
        if (file != nullptr)
            std::fclose(file);
        Seed("fs_archive", "archive-" + std::to_string(recurse), bytes);
    }
}

void ChunkSeeds()
{
    FSMemoryFile saved(256, true, 1);
    for (int64_t tag = 0; tag < 3; ++tag) {
        VHFuzz::Record record(tag);
        for (int i = 0; i < 20 * (tag + 1); ++i)
            record.mNumbers.push_back(i % 5);
        record.mName = UString("unit");
        record.mTitle = UWideString("Title");
        record.mFlag = true;
        FSChunk chunk;
        if (chunk.SavePersistentToChunk(1, static_cast<unsigned long>(tag + 1), &record) !=
                keseOK ||
            chunk.SaveChunkToFile(saved) != keseOK)
            gFailed = true;
    }
    Seed("fs_chunk", "three", FileBytes(saved));
}

void StringSeeds()
{
    FSMemoryFile narrow(64, true, 1);
    FSMemoryFile wide(64, true, 1);
    Bytes network;
    for (const char* text : {"", "castle", "a longer name with spaces"}) {
        UString(text).Save(narrow);
        UWideString(text).Save(wide);
        const UWideString value(text);
        Bytes exported(value.GetExportSize());
        value.Export(exported.data());
        network.insert(network.end(), exported.begin(), exported.end());
    }
    Seed("ustring_load", "saved", Prefixed(0, FileBytes(narrow)));
    Seed("ustring_load", "wide", Prefixed(1, FileBytes(wide)));
    Seed("ustring_load", "network", Prefixed(2, network));
}

void DatabaseSeeds()
{
    for (const auto& [file, text] : VHDbDataRoot::TableTexts()) {
        const size_t slash = file.rfind('/');
        const std::string name = file.substr(slash + 1, file.rfind('.') - slash - 1);
        const VHDTTable* const table = FindTable(name.c_str());
        if (table == nullptr) {
            gFailed = true;
            continue;
        }
        Seed("datatext_compile", name,
             Prefixed(static_cast<uint8_t>(table - kVHDTTables), Text(text)));
        std::vector<uint8_t> image;
        std::string error;
        if (!VHDataText::Compile(name.c_str(), text.data(), text.size(), image, error)) {
            std::fprintf(stderr, "vh_fuzz_seeds: %s\n", error.c_str());
            gFailed = true;
            continue;
        }
        for (size_t r = 0; r < VHFuzz::kTableReaderCount; ++r) {
            if (name == VHFuzz::kTableReaders[r].mName)
                Seed("dbtable_load", name, Prefixed(static_cast<uint8_t>(r), image));
        }
        Seed("mod_table", name, Prefixed(static_cast<uint8_t>(table - kVHDTTables), image));
    }
    const std::string randomMap = VHDbDataRoot::RandomMapImage();
    for (size_t r = 0; r < VHFuzz::kTableReaderCount; ++r) {
        if (std::string("dbrandommap") == VHFuzz::kTableReaders[r].mName)
            Seed("dbtable_load", "dbrandommap", Prefixed(static_cast<uint8_t>(r), Text(randomMap)));
    }
}

// Native modules' bytes: the marker once with the names of overrides after it (the override probe's
// rows, one of them twice, a name that is no row), twice, and not at all.
void NativeModuleSeeds()
{
    const std::string marker = "\x7f"
                               "ELF padding VH-MOD-PROGRAM Varnhold";
    const std::string probe =
        std::string("VHTestOverrideProbeFree") + '\0' + "VHTestOverrideProbe::Add" + '\0';
    Seed("native_module_check", "probe-rows", Text(marker + '\0' + probe));
    Seed("native_module_check", "row-twice",
         Text(marker + '\0' + probe + "VHTestOverrideProbe::Add" + '\0'));
    Seed("native_module_check", "no-row", Text(marker + '\0' + "NoSuchFunction" + '\0'));
    Seed("native_module_check", "marker-twice", Text(marker + '\0' + marker + '\0'));
    Seed("native_module_check", "no-marker",
         Text("\x7f"
              "ELF a library of another program"));
}

// A mods block as the mod system writes it: the magic, version 1, the body's size, the mod records
// (Id, Name, Version, no extra bytes) and the sections as given (each its id, size and bytes).
void AppendU32(Bytes& bytes, const uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendText(Bytes& bytes, const std::string& text)
{
    AppendU32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

Bytes ModBlock(const std::vector<std::string>& ids,
               const std::vector<std::pair<uint32_t, Bytes>>& sections)
{
    Bytes body;
    AppendU32(body, static_cast<uint32_t>(ids.size()));
    for (const std::string& id : ids) {
        AppendText(body, id);
        AppendText(body, "Mod " + id);
        AppendText(body, "1");
        AppendU32(body, 0);
    }
    for (const auto& [id, payload] : sections) {
        AppendU32(body, id);
        AppendU32(body, static_cast<uint32_t>(payload.size()));
        body.insert(body.end(), payload.begin(), payload.end());
    }
    Bytes block = {'V', 'H', 'M', 'O', 'D', 'S', 0, 0};
    AppendU32(block, 1);
    AppendU32(block, static_cast<uint32_t>(body.size()));
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

// Section 1 with the fuzz target's three properties of mod "a", each with values.
Bytes PropertySection()
{
    Bytes section;
    AppendU32(section, 3);
    const std::tuple<const char*, uint32_t, uint32_t, double> properties[] = {
        {"hits", 0, 0, 12.0}, {"share", 1, 1, -0.75}, {"marked", 2, 2, 1.0}};
    for (const auto& [name, kind, type, value] : properties) {
        AppendText(section, "a");
        AppendText(section, name);
        AppendU32(section, kind);
        AppendU32(section, type);
        AppendU32(section, 2);
        for (const uint32_t owner : {kind == 0 ? 0u : 1u, kind == 0 ? 0u : 0xfffffff0u}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            AppendU32(section, owner);
            AppendU32(section, static_cast<uint32_t>(bits));
            AppendU32(section, static_cast<uint32_t>(bits >> 32));
        }
    }
    return section;
}

// The mods fixture's ini files, each led by the byte that names its kind (mod.ini, config.ini,
// the per-player file).
void ModSeeds()
{
    Seed("mod_save_block", "one-mod", ModBlock({"a"}, {}));
    Seed("mod_save_block", "properties", ModBlock({"a", "b"}, {{1, PropertySection()}}));
    // The mods' multiplayer bytes: a settings message of two pieces (the first continuing), one
    // claiming 27 pieces, a refusal appendix and a join request with the marker.
    const auto pieceText = [](Bytes& bytes, const std::string& text) {
        const uint32_t count = static_cast<uint32_t>(text.size() + 2);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(count >> shift));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        bytes.push_back(0);
    };
    Bytes settings{0, 0, 253, 255, 254, 0, 2, 0, 0, 0};
    const std::pair<const char*, uint8_t> pieces[] = {{"fa", 1}, {"st", 0}};
    for (const auto& [value, continues] : pieces) {
        pieceText(settings, "id.a");
        pieceText(settings, "speed");
        pieceText(settings, value);
        settings.push_back(continues);
    }
    Seed("mod_messages", "settings", settings);
    Bytes tooMany = settings;
    tooMany[6] = 27;
    Seed("mod_messages", "settings-27-pieces", tooMany);
    Seed("mod_messages", "refusal",
         Bytes{1, 9, 0, 'M', 'o', 'd', ' ', 'A', ' ', '1', '.', '2', 0x78, 0x56, 0x34, 0x12});
    Seed("mod_messages", "request", Bytes{2, 'K', 'R', 'N', 'Q', 1, 2, 3, 4});
    Seed("mod_messages", "civilization-tags",
         Bytes{3, 0, 252, 255, 1, 0, 2, 2, 0, 0, 0, 6, 'c', 'e', 'l', 't', 'i', 'c', 0});
    Seed("mod_messages", "civilization-tags-503", Bytes{3, 0, 252, 255, 1, 0, 2, 0xF7, 1, 0, 0, 0});
    // A .civ file's tags block: two tags and a named upgrade; then section 2 with one record.
    Seed("civ_tail", "tags-block",
         Bytes{0,   'V', 'H', 'M', 'O', 'D', 'C', 'I', 'V', 2,   0,   0,   0, 4,   'i',
               'r', 'o', 'n', 0,   1,   0,   0,   0,   3,   'S', 'e', 'a', 2, 'l', '1'});
    Seed("civ_tail", "section-2",
         Bytes{1, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'i', 'r', 'o', 'n', 0, 0,
               0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0,   0,   0,   0,   0});
    // A lobby text with blocks, comments and carriage returns, then a mod's key lines.
    Seed("config_patch", "lobby",
         Text(std::string("server { x }\r\n  Width : 640\r\n// port: 1\r\n\r\nheight: 480") + '\0' +
              "WIDTH: 800\nno key\ndepth: 32\ndepth: 16\n"));
    Seed("config_patch", "no-patch", Text("a: 1\r\nb: 2\r\n"));
    Seed("mod_save_block", "three-sections",
         ModBlock({"a"}, {{1, PropertySection()}, {7, Bytes{7, 7}}, {2, Bytes{1, 2, 3}}}));
    for (const auto& [file, text] : VHDataRootMods::ModFiles()) {
        const uint8_t kind = file.find("config.ini") != std::string::npos ? 1 : 0;
        if (file.find(".ini") == std::string::npos)
            continue;
        std::string name = file;
        std::replace(name.begin(), name.end(), '/', '-');
        Seed("mod_ini", name, Prefixed(kind, Text(text)));
    }
    Seed("mod_ini", "per-player",
         Prefixed(2, Text("; Mod A: settings\r\n[Settings]\r\nSpeed = 7.5\r\nWalls = 1\r\n"
                          "[Progress]\r\nlevel = 4\r\n")));
    // The fixture's Strings files, each read by a simulation mod (first byte 1) and a cosmetic one.
    for (const auto& [file, text] : VHDataRootMods::ModFiles()) {
        if (file.find("/Strings/") == std::string::npos)
            continue;
        std::string name = file;
        std::replace(name.begin(), name.end(), '/', '-');
        Seed("mod_strings", name + "-simulation", Prefixed(1, Text(text)));
        Seed("mod_strings", name + "-cosmetic", Prefixed(0, Text(text)));
    }
}

void PlatformSeeds()
{
    PlatConfigStore store;
    store.Set("Game", "Language", "1252");
    store.Set("Game", "Player Name", " spaced \"quoted\"\t");
    store.Set("Video", "Width", "0x400");
    store.Set("Video", "Height", "-768");
    Seed("config_store", "config.ini",
         Text("; settings\n" + store.Format() + "[game]\nlanguage=950\n"));

    const std::string latin = "Caf\xe9 na\xefve \x80 \x9f end";
    const std::string doubleByte = "A\x81\x40\xa4\x40\xb0\xa1\xfe\xfe\x81 z";
    for (size_t page = 0; page < kCodePageTableCount; ++page) {
        Seed("codepage_convert", "latin-" + std::to_string(page),
             Prefixed(static_cast<uint8_t>(page), Text(latin)));
        Seed("codepage_convert", "double-" + std::to_string(page),
             Prefixed(static_cast<uint8_t>(page), Text(doubleByte)));
    }

    // Steps: op, amount low, amount high (op 0 read, 1 character, 2 from the start, 3 from the
    // current place, 4 from the end).
    const Bytes script = {0, 5, 0, 1, 0,    0,    4, 0xFE, 0xFF, 0, 10, 0, 2, 40, 0,
                          4, 0, 0, 3, 0xFD, 0xFF, 2, 3,    0,    0, 0,  1, 1, 0,  0};
    Bytes stream{static_cast<uint8_t>(script.size() / 3)};
    stream.insert(stream.end(), script.begin(), script.end());
    const Bytes text = Text("first\r\nsecond\rthird\r\n\r\nlast\r");
    stream.insert(stream.end(), text.begin(), text.end());
    Seed("text_stream", "crlf", stream);
}

void Exported(const char* target, const std::string& name, const NEMessage& message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message.ExportMessage(&bytes, size);
    Seed(target, name, Bytes(bytes, bytes + size));
    delete[] bytes;
}

// Every engine message type in the smallest form its constructor takes, written out by the
// message itself, and a turn carrying embedded inputs.
void NetworkSeeds()
{
    NEMessage::RegisterKnownMessages();
    for (unsigned long type = kNEFirstEngineMessage; type <= kNELastEngineMessage; ++type) {
        Bytes probe = {0, static_cast<uint8_t>(type), kNERoutingEveryone, kNESlotHost};
        for (int extra = 0; extra <= 64; ++extra, probe.push_back(0)) {
            NEMessageReference message(NEMessage::ConvertMemoryToMessage(
                probe.data(), static_cast<unsigned long>(probe.size())));
            if (message) {
                Exported("ne_message", "type-" + std::to_string(type), *message.Get());
                break;
            }
        }
    }
    NEMessageReference tick(new NEMCommunicationsTick());
    NEMessage* const pause = new NEMClientRequestPause();
    if (static_cast<NEMCommunicationsTick*>(tick.Get())->AddPlayerInput(pause) != keseOK)
        pause->Dereference();
    Exported("ne_message", "tick-with-input", *tick.Get());
}

// Lobby settings texts (byte 0 even) and lobby persistent files from the synthetic data root's
// writer (byte 0 odd).
void HolePunchSeeds()
{
    const std::pair<const char*, std::string> texts[] = {
        {"settings-all",
         "DirServer: dir1.example:10000,dir2.example:10000\r\nHolePunching: yes\r\n"
         "HolePunchServer: rv.example // rendezvous\r\nHolePunchPort: 10005\r\n"
         "HolePunchPortCheckPort: 10002\r\nHolePunchGamePort: 33334\r\n"
         "HolePunchMemberPorts: 33340\r\nHolePunchPortRange: 1000\r\nHolePunchTTL: 16\r\n"
         "HolePunchPortCheckTimeout: 3\r\nHolePunchConfirmationTimeout: 5\r\n"
         "HolePunchDataTimeout: 7\r\nHolePunchPortCheck: true\r\nHolePunchLog: 1\r\n"},
        {"settings-dirserver", "Name: lobby\nHolePunching: TRUE\nDirServer: a.example, b\n"},
        {"settings-odd-lines", "Hole Punching: yes\n{HolePunchTTL}: 3\n// HolePunching: yes\n"
                               "holepunchportrange:0\nHolePunchPort: -70000\nno colon"},
    };
    for (const auto& [name, text] : texts)
        Seed("ne_holepunch_settings", name, Prefixed(0, Text(text)));
    using VHDbDataRoot::LobbyPersistentFile;
    const std::vector<VHDbDataRoot::LobbyUser> users = {
        {u"Ann", 5, "tail"}, {u"Bob", 9, ""}, {u"Cy", 0, "xy"}};
    Seed("ne_holepunch_settings", "lobby-three", Prefixed(1, Text(LobbyPersistentFile(users))));
    Seed("ne_holepunch_settings", "lobby-none", Prefixed(1, Text(LobbyPersistentFile({}))));
    Seed("ne_holepunch_settings", "lobby-overcounted",
         Prefixed(1, Text(LobbyPersistentFile(users, 9))));
}

// Chat log blocks as the log writes them: empty, one line of each kind of sender, and a full log.
void ChatLogSeeds()
{
    const std::vector<std::pair<std::string, size_t>> logs = {
        {"empty", 0}, {"three", 3}, {"forty", 40}};
    for (const auto& [name, lines] : logs) {
        std::deque<VHChatLogEntry> log;
        for (size_t i = 0; i < lines; ++i) {
            VHChatLogEntry entry;
            entry.mSender = UWideString(i % 3 == 0 ? "" : i % 3 == 1 ? "Ann" : "Bo");
            entry.mText = UWideString(("(All) line " + std::to_string(i)).c_str());
            entry.mColor = GEColor{0.5f, 0.25f, static_cast<float>(i % 2)};
            entry.mKind = static_cast<uint32_t>(i % 3);
            entry.mDisplayValue = static_cast<uint32_t>(1000 * i);
            log.push_back(entry);
        }
        FSMemoryFile file(64, true, 1);
        VHSaveChatLog(log, file);
        Seed("chat_log_block", name, FileBytes(file));
    }
}

// Saved teams as the team writes them, at the current version (byte 0 even) and as an old save
// with the wonder list that followed each team's members (byte 0 odd).
void TeamSeeds()
{
    const std::vector<std::vector<unsigned long>> teams = {{}, {1}, {2, 7, 16}};
    for (const std::vector<unsigned long>& members : teams) {
        VHTeam team(members);
        FSMemoryFile current(64, true, 1);
        FSMemoryFile old(64, true, 1);
        team.Save(0, 231, current);
        team.Save(0, 224, old);
        const unsigned int wonders[] = {2, 5000, 9000};
        for (const unsigned int value : wonders)
            old.Write(value);
        const std::string name = std::to_string(members.size()) + "-members";
        Seed("team_load", name, Prefixed(0, FileBytes(current)));
        Seed("team_load", name + "-old", Prefixed(1, FileBytes(old)));
    }
}

// Saved calamities: a fresh one, and one with a longer effect generation list.
void CalamitySeeds()
{
    for (const size_t generations : {size_t(6), size_t(9)}) {
        VHCalamity calamity;
        calamity.mEffectGenerations.assign(generations, 3);
        calamity.mTargetLocation = GE3DPoint(4.5f, 5.5f, 0.25f);
        calamity.mHasTargetUnit = true;
        calamity.mTargetUnitID = 12;
        FSMemoryFile file(64, true, 1);
        calamity.Save(0, 30, file);
        Seed("calamity_record", std::to_string(generations) + "-generations", FileBytes(file));
    }
}

// The unit AI scripts of the tests' data root.
void UnitScriptSeeds()
{
    for (const auto& [name, text] : VHDbDataRoot::UnitAIScripts())
        Seed("unit_script", name, Bytes(text.begin(), text.end()));
}

// The data root's random-map scripts, each as the main script with the others as its files.
void RandomMapScriptSeeds()
{
    for (const auto& [name, text] : VHRandomMapRoot::Scripts()) {
        std::string input = text;
        for (const auto& [other, otherText] : VHRandomMapRoot::Scripts())
            input += "@@ " + other + "\n" + otherText;
        Seed("rmv_script", name, Bytes(input.begin(), input.end()));
    }
}

// The game options' saved form at each version the first byte chooses: the defaults, and a
// campaign set-up with named players (its minor-199 form ends before the civilization name).
void GameOptionsSeeds()
{
    VHGameOptions defaults;
    VHGameOptions campaign;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i) {
        campaign.mPlayers[i].mType = i % 5;
        campaign.mPlayers[i].mName = i % 2 == 0 ? "Ansgar" : "";
        campaign.mPlayers[i].mTeam = i % 3;
    }
    campaign.mGameType = kVHGameCampaignScenario;
    campaign.mStartingEpoch = 2;
    campaign.mEndingEpoch = 9;
    campaign.mCampaignName = "Northern Campaign";
    campaign.mCampaignScenarioName = "The Ford";
    campaign.mCampaignScenario = 3;
    campaign.mCampaignCivilizationName = "Vandals";
    const auto form = [](const VHGameOptions& options) {
        FSMemoryFile file(256, true, 1);
        options.Save(file);
        return FileBytes(file);
    };
    const Bytes plain = form(defaults);
    const Bytes named = form(campaign);
    Seed("game_options_load", "defaults-231", Prefixed(0, plain));
    Seed("game_options_load", "campaign-231", Prefixed(0, named));
    Seed("game_options_load", "campaign-200", Prefixed(1, named));
    Seed("game_options_load", "campaign-199",
         Prefixed(2, Bytes(named.begin(), named.end() - (4 + 8))));
    Seed("game_options_load", "campaign-major-1", Prefixed(3, named));
}

// Environment chunks written by the manager: calm, and with two storms (one route-pending).
void EnvironmentSeeds()
{
    for (int storms = 0; storms <= 2; storms += 2) {
        VHEnvironmentManager manager;
        for (int i = 0; i < storms; ++i) {
            VHEMStorm* const storm = new VHEMStorm(kVHStormUnknown, &manager);
            storm->mType = i == 0 ? kVHStormRain : kVHStormBlizzard;
            storm->mState = i == 0 ? kVHStormTravelling : kVHStormWaitingForRoute;
            storm->mPath = {{4, 5}, {6, 7}};
            storm->mBounds = U2DRectangle<long>(9, 1, 8, 2);
            manager.mStorms.push_back(storm);
        }
        manager.mWind = 1.3e-6f;
        FSMemoryFile file(256, true, 1);
        if (manager.Save(1, 0, file) == keseOK)
            Seed("environment_load", "storms-" + std::to_string(storms), FileBytes(file));
    }
}

// Civilization files: the premade ones of the tests' data root, an empty one, one with a mod block
// magic and one whose name length is past the limit.
void CivilizationSeeds()
{
    using VHDbDataRoot::CivilizationFile;
    for (const VHDbDataRoot::PremadeCivilization& civ : VHDbDataRoot::PremadeCivilizations()) {
        const std::string file =
            CivilizationFile(civ.mName, std::vector<uint32_t>(civ.mIds.begin(), civ.mIds.end()));
        Seed("civilization_file", civ.mFile, Bytes(file.begin(), file.end()));
    }
    const std::string empty = CivilizationFile("", {});
    Seed("civilization_file", "empty", Bytes(empty.begin(), empty.end()));
    const std::string mod = CivilizationFile("Mod", {1, 200, 70000}) + "VHMODCIV";
    Seed("civilization_file", "mod-block", Bytes(mod.begin(), mod.end()));
    const std::string longName = CivilizationFile(std::string(512, 'n'), {1});
    Seed("civilization_file", "long-name", Bytes(longName.begin(), longName.end()));
}

// Every game type: the smallest form its built-in class takes, written out by the message itself,
// and a bare header with a selection number for the types without a class.
void GameMessageSeeds()
{
    for (unsigned long type = kNEFirstGameMessage; type <= kNELastGameMessage; ++type) {
        const VHMessageBuilder builder = VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type));
        Bytes probe = {0, static_cast<uint8_t>(type), 255, 254, 1};
        bool written = false;
        for (; builder != nullptr && probe.size() <= 64 && !written; probe.push_back(0)) {
            NEMessageReference message(
                builder(probe.data(), static_cast<unsigned long>(probe.size())));
            if (message) {
                Exported("game_message", "type-" + std::to_string(type), *message.Get());
                written = true;
            }
        }
        if (!written)
            Seed("game_message", "header-" + std::to_string(type),
                 {0, static_cast<uint8_t>(type), 255, 254, 1});
    }
    // Selection lists with runs of every page width, and a list of ids.
    VHMSelectUnits units;
    units.SetUnits({0x01000005, 0x01000006, 0x01000105, 0x01012C07}, 1);
    Exported("game_message", "select-units-pages", units);
    const VHMSelectTheseUnits these({0x01000005, 0x02000001});
    Exported("game_message", "select-these-units", these);
}

// The executed game messages: records of a u16 length and the bytes, a selection of player 1's
// citizen, soldier, archer and helicopter from network slot 10, then orders of that player: the
// smallest form of every game type, and orders with points and technologies of the order world.
Bytes ExecutedRecord(NEMessage& message)
{
    message.mRouting = 255;
    message.mSenderSlot = 10;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message.ExportMessage(&bytes, size);
    Bytes record = {static_cast<uint8_t>(size & 0xFF), static_cast<uint8_t>(size >> 8)};
    record.insert(record.end(), bytes, bytes + size);
    delete[] bytes;
    return record;
}

constexpr int32_t kWallTechnology = 2021;
constexpr int32_t kGateTechnology = 2022;

void GameMessageExecuteSeeds()
{
    VHMSelectTheseUnits selection({0x01000000, 0x01000001, 0x01000002, 0x01000003});
    const Bytes selected = ExecutedRecord(selection);
    const auto seed = [&](const std::string& name, std::vector<NEMessage*> orders) {
        Bytes bytes = selected;
        for (NEMessage* const order : orders) {
            const Bytes record = ExecutedRecord(*order);
            bytes.insert(bytes.end(), record.begin(), record.end());
            order->Dereference();
        }
        Seed("game_message_execute", name, bytes);
    };
    for (unsigned long type = kNEFirstGameMessage; type <= kNELastGameMessage; ++type) {
        const VHMessageBuilder builder = VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type));
        Bytes probe = {0, static_cast<uint8_t>(type), 255, 10, 0};
        for (; builder != nullptr && probe.size() <= 64; probe.push_back(0)) {
            NEMessage* const message =
                builder(probe.data(), static_cast<unsigned long>(probe.size()));
            if (message != nullptr) {
                seed("type-" + std::to_string(type), {message});
                break;
            }
        }
    }
    // Points inside the map's diamond (tiles 20 to 47); the house's technology, and the wall's and
    // gate's as the target gives them (their classes' own).
    seed("path-to", {new VHMPathTo(30.5f, 30.5f, 0), new VHMPathTo(35.5f, 28.5f, 1)});
    seed("build-house", {new VHMBuildUnit(30.5f, 26.5f, 2011, 0)});
    seed("build-wall", {new VHMBuildWall(25.0f, 30.0f, 34.0f, 30.0f, kWallTechnology, 1)});
    seed("build-gate", {new VHMBuildGate(28.5f, 33.5f, kGateTechnology, 1, 1)});
    seed("patrol", {new VHMAddPatrolPoint(30.5f, 30.5f), new VHMAddPatrolPoint(36.5f, 30.5f),
                    new VHMPatrol()});
    seed("attack-ground", {new VHMAttackGround(32.5f, 40.5f)});
}

// Saved herds as the herd writes them: no members, and three members with a leader and a target.
void HerdSeeds()
{
    auto* const animal = new VHAnimal();
    animal->mAnimalID = 4;
    VHAnimal::sTable.push_back(animal);
    const std::vector<std::vector<uint32_t>> memberLists = {{}, {5, 6, 7}};
    for (const std::vector<uint32_t>& members : memberLists) {
        VHHerd herd;
        herd.mHerdAnimal = animal;
        herd.mSaved.mPending = true;
        herd.mSaved.mMemberIDs = members;
        if (!members.empty()) {
            herd.mSaved.mLeaderID = members[0];
            herd.mSaved.mTargetID = 99;
        }
        herd.mRoamMinX = 3;
        herd.mRoamMaxX = 12;
        herd.mRoamMinY = 4;
        herd.mRoamMaxY = 11;
        herd.mHerdState = 9;
        herd.mBreeds = 1;
        herd.mTargetSize = 6;
        herd.mNextHuntTime = 70000;
        FSMemoryFile saved(64, true, 1);
        herd.Save(0, 0, saved);
        Seed("herd_load", std::to_string(members.size()) + "-members", FileBytes(saved));
    }
    VHAnimal::Unload();
}

// Computer players' saved blocks: the first byte picks the layout by its place in the target's
// list, then the block behind the record's mark and the running state kept behind the players
// follow. Every layout gets the block a new player saves in it; the current one also a player
// with requests, resource centres, a favourite history, due times and a personnel office.
void ComputerPlayerBlockSeeds()
{
    const unsigned long layouts[] = {31, 140, 141, 175, 195, 197, 201, 205, 208, 213, 228, 231};
    const VHComputerPlayer made;
    FSMemoryFile running(256, true, 256);
    made.SaveRunningState(running);
    const Bytes runningBytes = FileBytes(running);
    for (size_t k = 0; k < sizeof layouts / sizeof layouts[0]; ++k) {
        FSMemoryFile block(256, true, 256);
        made.SaveState(0, layouts[k], block);
        Bytes bytes = FileBytes(block);
        bytes.insert(bytes.end(), runningBytes.begin(), runningBytes.end());
        Seed("cp_block", "made-" + std::to_string(layouts[k]),
             Prefixed(static_cast<uint8_t>(k), bytes));
    }
    VHComputerPlayer saved;
    saved.mNextAttackTime = 181000;
    saved.mNextExpansionTime = 95000;
    saved.mFavoriteTypeHistory = {{20, 1}, {242, 2}};
    saved.GetCivilizationManager()->mSavedGarrison = 77;
    VHCPResourceCenter* const centre = new VHCPResourceCenter(&saved);
    centre->TakeSavedIds({11, 12}, 40, true);
    saved.mResourceCenters.push_back(centre);
    // The personnel office with a pooled unit, a request of a class slot and a particular unit,
    // and a deferred draft, all by id as a loaded block holds them.
    VHCPPersonnel& office = *saved.GetCombatManager()->GetPersonnel();
    office.TakeSavedEntry(20, 13);
    VHCPPersonnelRequest* const request = office.TakeSavedRequest(20, 14, 15);
    request->mTownID = 4;
    request->mExpireTime = 601000;
    office.mDeferredDrafts = {16};
    // Two explorers and the explorer request, as the exploration manager holds them.
    saved.GetExplorationManager()->mExplorers = {17, 18};
    request->Reference();
    saved.GetExplorationManager()->mExplorerRequests.push_back(request);
    // The defence commander's times and a package whose town no world holds: it is saved as a
    // clear flag with its subgroups among the freed ones.
    VHCPDefenseCommander& defense = *saved.GetCombatManager()->GetDefenseCommander();
    auto* const package = new VHCPMilitaryAidPackage(&saved);
    package->mTownID = 5;
    package->mSubGroups = {3, 4};
    defense.mPackages[5] = package;
    defense.mNextAidTime = 240000;
    defense.mNextNavalTime = 120000;
    // The last stand's clock and the build-ups at the block's end.
    defense.mNextRaidTime = 360000;
    defense.mBuildUps = 3;
    // A wall record as loaded: a plan and two foundations by id, a run, a kept run near gates,
    // the attempt and the wait.
    VHCPWallManager& wall = *saved.GetCivilizationManager()->GetWallManager();
    wall.mLoaded = true;
    wall.mWalls = {VHCPWMWall{nullptr, nullptr, 19, 2}};
    wall.mSavedFoundations = {21, 22};
    wall.mRunStart = U2DPoint<long>(5, 6);
    wall.mRunEnd = U2DPoint<long>(9, 6);
    wall.mRunsNearGates = {RTSMapTileRun(U2DPoint<long>(1, 2), U2DPoint<long>(3, 2))};
    wall.mAttempt = 3;
    wall.mNextTime = 21000;
    FSMemoryFile file(256, true, 256);
    saved.SaveState(0, 231, file);
    saved.SaveRunningState(file);
    Seed("cp_block", "history-231", Prefixed(11, FileBytes(file)));
}

// Attack subgroups' and attack groups' saved records as they write them, behind the byte that
// picks the record (0 a subgroup, 1 a group): a new subgroup, one with a member of each end of
// the kind list, a route of two points, a task and a state in a fight, and a group of
// subgroups of three kinds with two orders.
void MilitaryBlockSeeds()
{
    VHRegisterAttackSubGroupClasses();
    VHCPAttackSubGroup* const made = new VHCPASGLand(nullptr, 0);
    VHCPAttackSubGroup* const busy = new VHCPASGLand(nullptr, 0);
    for (const int64_t kind : {0, 3, 11})
        busy->mUnits.push_back(VHCPCreateSubGroupUnitOfKind(nullptr, busy, kind));
    busy->mUnits[1]->mPersonality[1] = 0.75f;
    busy->mPath.push_back({3, 4, 5});
    busy->mPath.push_back({6, 7, 13});
    busy->mTask.mKind = kVHCPTaskAttackPlace;
    busy->mTask.mAggression = 0.5f;
    busy->mTask.mIsValid = true;
    busy->mState = kVHCPASGFight;
    busy->mID = 40;
    busy->mSplitCount = 2;
    busy->mSplitReason = 4;
    busy->mOutOfFight = 1;
    static_cast<VHCPASGLand*>(busy)->mAvoidedTiles.push_back({8, 9, 30000});
    static_cast<VHCPASGLand*>(busy)->mCrossingStart = U2DPoint<long>(5, 6);
    for (VHCPAttackSubGroup* const subGroup : {made, busy}) {
        FSMemoryFile file(256, true, 256);
        if (subGroup->Save(0, 231, file) != keseOK)
            gFailed = true;
        Seed("cp_military_block", subGroup == made ? "made" : "fighting",
             Prefixed(0, FileBytes(file)));
        subGroup->Shutdown();
        subGroup->Dereference();
    }
    // An air subgroup of a bomber and a fighter on its way, and an air transport loading.
    VHCPASGAir* const air = new VHCPASGAir(nullptr, 2);
    for (const int64_t kind : {1, 3})
        air->mUnits.push_back(VHCPCreateSubGroupUnitOfKind(nullptr, air, kind));
    air->mState = kVHCPASGAirLaunch;
    air->mTask.mKind = kVHCPTaskAttackAtPoint;
    air->mTask.mIsValid = true;
    VHCPASGAirTransport* const lift = new VHCPASGAirTransport(nullptr, 4);
    lift->mUnits.push_back(VHCPCreateSubGroupUnitOfKind(nullptr, lift, 4));
    lift->mState = kVHCPASGAirTransportLoad;
    lift->mLoadPhase = kVHCPTransportLoading;
    for (VHCPAttackSubGroup* const subGroup :
         {static_cast<VHCPAttackSubGroup*>(air), static_cast<VHCPAttackSubGroup*>(lift)}) {
        FSMemoryFile file(256, true, 256);
        if (subGroup->Save(0, 231, file) != keseOK)
            gFailed = true;
        Seed("cp_military_block", subGroup == air ? "air" : "air-transport",
             Prefixed(subGroup == air ? 6 : 8, FileBytes(file)));
        subGroup->Shutdown();
        subGroup->Dereference();
    }
    VHCPAttackGroup group(nullptr);
    group.mID = 7;
    group.mContinent = 2;
    for (const int64_t kind : {0, 3, 2, 4}) {
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(&group, kind);
        subGroup->mID = 10 + static_cast<uint64_t>(kind);
        subGroup->mUnits.push_back(VHCPCreateSubGroupUnitOfKind(nullptr, subGroup, kind));
        group.AddSubGroup(subGroup);
    }
    VHCPAGOrder merge;
    merge.mKind = kVHCPOrderMerge;
    merge.SetSubGroup(group.mSubGroups[0]);
    merge.SetOtherSubGroup(group.mSubGroups[2]);
    merge.mIsActive = true;
    group.PostOrder(merge);
    VHCPAGOrder split;
    split.mKind = kVHCPOrderSplit;
    split.mDetail = 4;
    split.SetSubGroup(group.mSubGroups[1]);
    group.PostOrder(split);
    FSMemoryFile file(256, true, 256);
    if (group.Save(0, 231, file) != keseOK)
        gFailed = true;
    Seed("cp_military_block", "group", Prefixed(1, FileBytes(file)));
    // The commander's record: the group above and the reserved value.
    VHCPAttackCommander commander(nullptr);
    commander.mReserved = 3;
    commander.mGroups.push_back(&group);
    FSMemoryFile record(256, true, 256);
    if (commander.Save(0, 231, record) != keseOK)
        gFailed = true;
    Seed("cp_military_block", "commander", Prefixed(2, FileBytes(record)));
    // The same record followed by the groups' running state.
    if (commander.SaveRunning(record) != keseOK)
        gFailed = true;
    Seed("cp_military_block", "commander-running", Prefixed(4, FileBytes(record)));
    // Again with a finished route the first subgroup has not read yet.
    uint8_t routeFlags[kVHAutoPathFlagCount] = {};
    routeFlags[2] = 1;
    auto* const route =
        new VHAutoPathRequest(7, 2, U2DPoint<long>(1, 2), U2DPoint<long>(9, 8), routeFlags);
    route->mRoute = {U2DPoint<long>(1, 2), U2DPoint<long>(5, 5), U2DPoint<long>(9, 8)};
    route->mDone = true;
    group.mSubGroups[0]->mPathRequest = route;
    FSMemoryFile routed(256, true, 256);
    if (commander.Save(0, 231, routed) != keseOK || commander.SaveRunning(routed) != keseOK)
        gFailed = true;
    Seed("cp_military_block", "commander-running-route", Prefixed(4, FileBytes(routed)));
    // The group is this function's own.
    commander.mGroups.clear();
}

// Saved player records as the player writes them, at the versions the reader picks by the first
// byte (1: 214, without off-map records; 6: 231, the current one).
void PlayerSeeds()
{
    const std::pair<uint8_t, unsigned long> versions[] = {{1, 214}, {6, 231}};
    for (const auto& [pick, minor] : versions) {
        VHHumanPlayer player(UWideString("Ann"), 2);
        delete player.mTechTree;
        player.mTechTree = nullptr;
        for (long r = 0; r < kVHResourceCount; ++r)
            player.mResources[r] = 10 * r;
        player.mCivilization.SetName(UWideString("Northmen"));
        player.mCivilizationFile = UString("Northmen.civ");
        player.mQueuedImprovements[12] = {1.5f, {2, 3}};
        player.mTributes[0][2] = 40;
        VHPlayer::OffMapRecord* const record = new VHPlayer::OffMapRecord();
        record->mUnitID = 0x02000004u;
        record->mX = 5;
        player.mOffMapUnits.push_back(record);
        FSMemoryFile saved(256, true, 256);
        player.Save(0, minor, saved);
        Seed("player_record", "minor-" + std::to_string(minor), Prefixed(pick, FileBytes(saved)));
    }
}

// Saved attack goals as the goals write them, behind the kind byte of the fuzz target (0 attack
// unit, 1 attack ground): a goal without units, one with saved ids and tiles, and a point.
void AttackGoalSeeds()
{
    VHUGAttackUnit empty(nullptr, nullptr, true, false);
    FSMemoryFile emptyFile(64, true, 1);
    empty.Save(2, 0, emptyFile);
    Seed("attack_goal_load", "unit-empty", Prefixed(0, FileBytes(emptyFile)));
    VHUGAttackUnit loaded(nullptr, nullptr, false, false);
    loaded.mTargetTileX = 24;
    loaded.mTargetTileY = -3;
    FSMemoryFile tileFile(64, true, 1);
    loaded.Save(2, 0, tileFile);
    Seed("attack_goal_load", "unit-tiles", Prefixed(0, FileBytes(tileFile)));
    VHUGAttackGround ground(GE3DPoint(12.25f, 40.5f, 1.0f), true);
    FSMemoryFile groundFile(64, true, 1);
    ground.Save(2, 0, groundFile);
    Seed("attack_goal_load", "ground", Prefixed(1, FileBytes(groundFile)));
}

// Saved loading and unload goals behind the kind byte of the fuzz target (0 load a transport, 1
// unload, 2 load a garrison): empty goals, and goals with tiles, a distance and garrison values.
void TransportGoalSeeds()
{
    const auto save = [](VHUnitGoal& goal, unsigned char pick, const char* name) {
        FSMemoryFile file(64, true, 1);
        goal.Save(2, 0, file);
        Seed("transport_goal_load", name, Prefixed(pick, FileBytes(file)));
    };
    VHUGLoadTransport load(false);
    save(load, 0, "load-empty");
    VHUGLoadTransport rendezvous(nullptr, {}, U2DPoint<long>(12, 40), U2DPoint<long>(14, 41), 9.0f,
                                 true);
    save(rendezvous, 0, "load-rendezvous");
    VHUGUnloadTransport unload(true);
    unload.mUnloadTile = U2DPoint<long>(30, -4);
    unload.mTransportDestination = U2DPoint<long>(29, -3);
    save(unload, 1, "unload-tiles");
    VHUGLoadGarrison garrison(nullptr, {}, U2DPoint<long>(5, 6), U2DPoint<long>(5, 6), 4.0f, 4, 192,
                              true, false);
    save(garrison, 2, "garrison-upgrade");
}

// Model files: the demo root's models as the model writer saves them, and an old-layout (1.0)
// square of two triangles over four shared points with a texture seam. The models in use take
// the same files behind a byte that chooses the number of levels of detail (2 to 5).
void ModelSeeds()
{
    uint8_t levels = 0;
    for (const auto& [name, bytes] : VHDemoRoot::DemoModels()) {
        Seed("cem_load", name, Text(bytes));
        Seed("model_use", name, Prefixed(levels++, Text(bytes)));
    }
    Bytes legacy = {'M', 'G', 'M', 'F', 1, 0, 0, 0};
    const auto u32 = [&legacy](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            legacy.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto f32 = [&u32](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    };
    for (const uint32_t count : {1u, 1u, 4u, 2u, 0u, 4u}) // F, M, N, P, G, V
        u32(count);
    u32(2); // the name "s"
    legacy.push_back('s');
    legacy.push_back(0);
    for (int i = 0; i < 3; ++i)
        f32(0.0f);
    legacy.push_back(1);
    const uint32_t corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& polygon : corners)
        for (const uint32_t vertex : polygon) {
            u32(vertex);
            f32(static_cast<float>(vertex & 1));
            f32(static_cast<float>(&polygon == &corners[0] ? 1 : 0));
            for (int i = 0; i < 7; ++i)
                f32(0.0f);
        }
    u32(2); // the material's two polygons, no texture
    u32(0);
    u32(1);
    legacy.push_back(0);
    for (uint32_t v = 0; v < 4; ++v) {
        u32(v);
        f32(0.0f);
    }
    f32(1.5f); // the frame: radius, points, vertex normals, polygon normals
    for (uint32_t p = 0; p < 4; ++p) {
        f32(static_cast<float>(p & 1));
        f32(static_cast<float>(p >> 1));
        f32(0.0f);
    }
    for (int i = 0; i < 4 + 2; ++i) {
        f32(0.0f);
        f32(0.0f);
        f32(1.0f);
    }
    Seed("cem_load", "legacy-square", legacy);
    Seed("model_use", "legacy-square", Prefixed(3, legacy));
}

// Targa images: the synthetic data root's palette, and small images of each depth and form.
void TargaSeeds()
{
    Seed("targa_image", "palette", Text(VHDbDataRoot::PaletteTarga()));
    Bytes header(18, 0);
    header[2] = 2;
    header[12] = 2;
    header[14] = 1;
    header[16] = 24;
    Bytes plain = header;
    plain.insert(plain.end(), {1, 2, 3, 4, 5, 6});
    Seed("targa_image", "plain24", plain);
    Bytes encoded = header;
    encoded[2] = 10;
    encoded[16] = 32;
    encoded[17] = 0x20;
    encoded.insert(encoded.end(), {0x80, 1, 2, 3, 4, 0x00, 5, 6, 7, 8});
    Seed("targa_image", "encoded32", encoded);
}

// Texture files and JPEG images as the graphics engine writes them: one- and two-frame texture
// files of Targa and JPEG-with-alpha images, a plain JPEG and a JPEG-with-alpha block.
void TextureSeeds()
{
    GESurfaceDescription description;
    description.mWidth = 8;
    description.mHeight = 8;
    description.mBitDepth = 32;
    GEMemorySurface* const surface = new GEMemorySurface(description);
    for (size_t i = 0; i < surface->mPixels.size(); ++i)
        surface->mPixels[i] = static_cast<uint32_t>(0x80000000u | i * 0x030507u);
    const auto saved = [&](const auto& save) {
        FSMemoryFile file(1000, true, 1);
        save(file);
        return FileBytes(file);
    };
    GETexture texture(surface, nullptr);
    Seed("kxt_load", "targa", saved([&](FSMemoryFile& f) { texture.Save(f, kgeImageTarga, 0); }));
    Seed("kxt_load", "jpeg-alpha",
         saved([&](FSMemoryFile& f) { texture.Save(f, kgeImageJPEGWithAlpha, 0); }));
    Bytes two = saved([&](FSMemoryFile& f) { texture.Save(f, kgeImageTarga, 0); });
    const Bytes image(two.begin() + 14, two.end());
    two[2] = 2;
    two.insert(two.end(), image.begin(), image.end());
    Seed("kxt_load", "two-frames", two);
    Seed("jpeg_load", "plain", saved([&](FSMemoryFile& f) { surface->SaveAsJPG(f); }));
    Seed("jpeg_load", "alpha", saved([&](FSMemoryFile& f) { surface->SaveAsJPG2(f); }));
    surface->Dereference();
}

// Saved games as the writer makes them: a world of its own player and two humans on an empty map
// with an environment, saved whole (length, header, chunks, mod block), and the same block with its
// chunk list reversed.
void SavedGameSeeds()
{
    VHRegisterPersistents();
    VHPhysics physics(nullptr, nullptr, false);
    gPhysics = &physics;
    {
        VHWorld world;
        gWorld = &world;
        const char* const names[] = {"World", "Ann", "Bo"};
        for (long i = 0; i < 3; ++i) {
            VHHumanPlayer* const player =
                new VHHumanPlayer(UWideString(names[i]), static_cast<unsigned long>(i));
            delete player->mTechTree;
            player->mTechTree = nullptr;
            player->mResources[0] = 100 * i;
            world.SetPlayer(i, player);
        }
        world.SetNumPlayers(3);
        world.mLocalPlayer = 1;
        world.SetMap(new VHMap());
        world.SetEnvironmentManager(new VHEnvironmentManager());
        world.mTeams.push_back(VHTeam(1, 2));
        FSMemoryFile block(4096, true, 1);
        if (WriteSaveGame(UString("Seed.vhs"), 77, block, block) == keseOK) {
            FSMemoryFile whole(4096, true, 1);
            block.Save(whole);
            VHModWriteSaveBlock(whole);
            const Bytes game = FileBytes(whole);
            Seed("saved_game", "two-players", game);
            // The same game saved while a simulation mod ran: its mods block follows the game.
            Bytes withMods = game;
            const Bytes block = ModBlock({"a"}, {{1, PropertySection()}});
            withMods.insert(withMods.end(), block.begin(), block.end());
            Seed("saved_game", "two-players-mods", withMods);
        } else {
            std::fprintf(stderr, "saved_game: the seed game could not be saved\n");
            gFailed = true;
        }
        world.Clear();
        gWorld = nullptr;
    }
    gPhysics = nullptr;
    FSPersistentList::Shutdown(true);
}

} // namespace

// The saved-game tests' game (two players with citizens, swordsmen and location goals, the
// fixture's unit classes), saved whole as the writer makes it: the saved_game target knows its
// classes, so its unit records load and the game starts.
void SavedTestGameSeeds()
{
    VHPersistentTest::TestGame game;
    Seed("saved_game", "test-game", game.Save());
}

// Saved selections: an empty one, one of three ids in a wedge naming saved group 3, and one whose
// member count runs past its bytes.
void GroupSeeds()
{
    const auto word = [](Bytes& bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    };
    Bytes empty;
    for (const uint32_t value : {8u, 0u, 0xFFFFFFFFu})
        word(empty, value);
    Seed("group_record", "empty", empty);
    Bytes wedge;
    for (const uint32_t value : {4u, 3u, 0x01000001u, 0x01000002u, 0x01000007u, 2u})
        word(wedge, value);
    Seed("group_record", "wedge", wedge);
    Bytes counted;
    for (const uint32_t value : {0u, 0x7FFFFFFFu, 0x01000001u})
        word(counted, value);
    Seed("group_record", "count-past-end", counted);
}

// Chat-box cheat texts (first byte even) and command-line pieces (odd; the keyword by the rest of
// the first byte, bit 7 joining the words).
void CheatSeeds()
{
    const auto text = [](uint8_t first, const std::string& rest) {
        return Prefixed(first, Bytes(rest.begin(), rest.end()));
    };
    Seed("cheat_parse", "gold-5", text(0, "more gold 5"));
    Seed("cheat_parse", "epoch-42", text(0, "Epoch 42"));
    Seed("cheat_parse", "goto", text(0, "goto 3 4"));
    Seed("cheat_parse", "find", text(0, "find 1 12"));
    Seed("cheat_parse", "hostgame-quoted", text(1, "hostgame \"Ann\" \"Big Game\""));
    Seed("cheat_parse", "joinbyip-words", text(3 | 0x80, "joinbyip Ann 127.0.0.1 3"));
    // "loadgame" (keyword 2) with a quoted name that keeps its dash, and with an empty pair
    // before a quote never closed.
    Seed("cheat_parse", "loadgame-dash-quoted", text(5 | 0x80, "loadgame \"name-with-dash\" "));
    Seed("cheat_parse", "loadgame-empty-quote", text(5 | 0x80, "loadgame \"\" \"x"));
}

// Report target files: a good target, one on two lines with tabs, a port out of range, a third
// word, and a host word longer than the reader keeps.
void ReportTargetSeeds()
{
    const auto text = [](const std::string& value) { return Bytes(value.begin(), value.end()); };
    Seed("report_target", "good", text("127.0.0.1 27015\n"));
    Seed("report_target", "lines-tabs", text("\treports.example\r\n\t9\r\n"));
    Seed("report_target", "port-too-big", text("host 65536"));
    Seed("report_target", "three-words", text("host 1 2"));
    Seed("report_target", "long-host", text(std::string(300, 'h') + " 80"));
}

// Saved contagion managers, behind the version byte of the target (0: minor 231, 1: minor 230):
// none, and one helper of calamity 0 with two units.
void ContagionSeeds()
{
    auto put32 = [](Bytes& bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto putFloat = [&put32](Bytes& bytes, float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put32(bytes, bits);
    };
    for (const uint8_t pick : {uint8_t{0}, uint8_t{1}}) {
        Bytes empty = {pick};
        put32(empty, 0);
        Seed("contagion_load", "empty-" + std::to_string(pick), empty);
        Bytes one = {pick};
        put32(one, 1);
        put32(one, 0);
        put32(one, 2);
        put32(one, 0x01000005u);
        put32(one, 0x02000007u);
        put32(one, 3);
        putFloat(one, 400.0f);
        if (pick == 0)
            putFloat(one, 300.0f);
        Seed("contagion_load", "one-helper-" + std::to_string(pick), one);
    }
}

// Replay lines (first byte even) and whole replay files (odd).
void ReplaySeeds()
{
    const auto text = [](uint8_t first, const std::string& rest) {
        return Prefixed(first, Bytes(rest.begin(), rest.end()));
    };
    Seed("replay_line", "line", text(0, "12 msg 00880100"));
    Seed("replay_line", "umsg-save", text(0, "5 umsg 0064ff00"));
    Seed("replay_line", "tick-list", text(0, "10,20,30;40"));
    Seed("replay_line", "file", text(1, "3 msg 00880100\n7 umsg 0064ff00\n-1 msg 00000000\n"));
    Seed("replay_line", "file-long-line",
         text(1, "1 msg " + std::string(20010, 'a') + "\n2 msg 00880100\n"));
}

// The staging's session, tech-tree, calamity-table and map-chunk targets.
namespace {

Bytes MessageBytes(const NEMessage& message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message.ExportMessage(&bytes, size);
    Bytes out(bytes, bytes + size);
    delete[] bytes;
    return out;
}

// A record of the session target: the sender's network slot, the length and the message.
void AddRecord(Bytes& records, uint8_t sender, NEMessage* message)
{
    const Bytes bytes = MessageBytes(*message);
    message->Dereference();
    records.push_back(sender);
    records.push_back(static_cast<uint8_t>(bytes.size() & 0xFF));
    records.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    records.insert(records.end(), bytes.begin(), bytes.end());
}

// What Alice's machine (network slot 3, lobby slot 1) sends in a staging: her own fields, her
// ping answer, her transfer's status, a chat line, and a second request of a machine.
void SessionHostSeeds()
{
    VHMessage::RegisterKnownMessages();
    Bytes own;
    AddRecord(own, 3, new VHMPlayerInformation(3, 1, 2, 0.0f));
    AddRecord(own, 3, new VHMPlayerInformation(5, 1, 1, 0.0f));
    NEMXferStatus* const status = new NEMXferStatus();
    status->mPlayer = 1;
    status->mStatus = 3;
    status->mXferId = 0xffff;
    AddRecord(own, 3, status);
    AddRecord(own, 3, new VHMChat(UWideString("Alice: hello")));
    Seed("session_host", "own-fields", own);
    Bytes others;
    AddRecord(others, 3, new VHMPlayerInformation(3, 2, 4, 0.0f));
    AddRecord(others, 5, new VHMUpdatePingStat(1, 0.2f));
    AddRecord(others, 9,
              new NEMClientConnectionRequest(UWideString("Dave"), UWideString(gGameVersion),
                                             gJoinChecksum, false));
    Seed("session_host", "other-slots", others);
}

void TechTreeFileSeeds()
{
    for (const bool inserted : {false, true}) {
        const std::string text = VHDbDataRoot::TechTreeText(inserted, inserted);
        std::vector<uint8_t> image;
        std::string error;
        if (!VHDataText::Compile("dbtechtree", text.data(), text.size(), image, error)) {
            gFailed = true;
            continue;
        }
        Seed("tech_tree_file", inserted ? "mod-epoch-inserted" : "fourteen-epochs", image);
    }
}

void CalamityTableSeeds()
{
    const std::string text = VHDbDataRoot::CalamityRows();
    std::vector<uint8_t> image;
    std::string error;
    if (!VHDataText::Compile("dbcalamity", text.data(), text.size(), image, error)) {
        gFailed = true;
        return;
    }
    Seed("calamity_table", "every-kind", image);
}

void Put32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 2 x 2 map of one player: its 12 tiles (elevation, one visibility word, no memories), the flat
// mesh block and the three words, behind the version byte (0: the current minor).
void MapChunkSeeds()
{
    for (const uint32_t players : {1u, 3u}) {
        Bytes chunk{0};
        Put32(chunk, 2);
        Put32(chunk, 2);
        Put32(chunk, players);
        for (int tile = 0; tile < 12; ++tile) {
            Put32(chunk, 0);
            for (uint32_t word = 0; word < (players + 1) / 2; ++word)
                Put32(chunk, 0x00010001u);
            Put32(chunk, 0);
        }
        // A mesh is too large for the stack.
        const std::unique_ptr<GETerrainMesh> mesh = std::make_unique<GETerrainMesh>();
        mesh->CreateFlatMesh(2, 2);
        FSMemoryFile file(256, true, 1);
        if (mesh->Save(file) != keseOK)
            gFailed = true;
        const Bytes meshBytes = FileBytes(file);
        chunk.insert(chunk.end(), meshBytes.begin(), meshBytes.end());
        Put32(chunk, 0);
        Put32(chunk, 0);
        Put32(chunk, 0);
        Seed("map_chunk", "two-by-two-" + std::to_string(players), chunk);
    }
}

} // namespace

// The interface tables: each table's binary image of the synthetic root, after the byte that
// picks its reader, and a truncated and an oversized count of one; the background rows (every
// kind, and rows that make none) for the background maker; the fonts, forms and controls tables
// together for the interface database.
void InterfaceTableSeeds()
{
    const std::vector<VHInterfaceRoot::Table> tables = VHInterfaceRoot::InterfaceTables();
    for (size_t t = 0; t < tables.size(); ++t) {
        const Bytes image = Text(VHInterfaceRoot::BinaryImage(tables[t]));
        Seed("ui_tables", tables[t].mName, Prefixed(static_cast<uint8_t>(t), image));
        if (t == 0) {
            Seed("ui_tables", "truncated", Prefixed(0, Bytes(image.begin(), image.end() - 7)));
            Bytes oversized = image;
            oversized[3] = 0x7F;
            Seed("ui_tables", "oversized", Prefixed(0, oversized));
        }
        if (tables[t].mName == "dbuiback")
            Seed("ui_backgrounds", "rows", image);
    }
    // The fonts, forms and controls tables as the manager loads them: each of the first two after
    // its 16-bit length, then the controls table.
    const auto tableImage = [&tables](const std::string& name) {
        for (const VHInterfaceRoot::Table& table : tables)
            if (table.mName == name)
                return Text(VHInterfaceRoot::BinaryImage(table));
        gFailed = true;
        return Bytes();
    };
    Bytes database;
    for (const char* const name : {"dbuifonts", "dbuiforms"}) {
        const Bytes image = tableImage(name);
        if (image.size() > 0xFFFF)
            gFailed = true;
        database.push_back(static_cast<uint8_t>(image.size()));
        database.push_back(static_cast<uint8_t>(image.size() >> 8));
        database.insert(database.end(), image.begin(), image.end());
    }
    // The controls up to the control test form's (one of each type), so that a run stays quick.
    const uint32_t rows = VHInterfaceRoot::kScreenFirstRow;
    constexpr size_t kControlRecord = 860;
    const Bytes controls = tableImage("dbuicontrols");
    if (controls.size() < 4 + rows * kControlRecord)
        gFailed = true;
    Put32(database, rows);
    database.insert(database.end(), controls.begin() + 4,
                    controls.begin() +
                        static_cast<long>(std::min(controls.size(), 4 + rows * kControlRecord)));
    Seed("ui_database", "root", database);
}

// The sound loader's seeds: the data root's generated sounds (WAVE files of one to three
// channels, a ramp, an empty file and text).
void SoundSeeds()
{
    for (const auto& file : VHDataRootSounds::SoundFiles())
        Seed("se_wave", file.first, Bytes(file.second.begin(), file.second.end()));
}

// The music player's seeds: the data root's segments and style, a band file, and the segment
// cut in half.
void MusicSeeds()
{
    for (const auto& file : VHDataRootMusic::MusicFiles())
        Seed("se_music", file.first, Bytes(file.second.begin(), file.second.end()));
    const std::string band = VHDataRootMusic::BandFile(VHDataRootMusic::DemoBand());
    Seed("se_music", "band", Bytes(band.begin(), band.end()));
    const std::string segment = VHDataRootMusic::SegmentFile(VHDataRootMusic::DemoSegment());
    Seed("se_music", "truncated", Bytes(segment.begin(), segment.begin() + segment.size() / 2));
}

// The open-format import: JSON texts of the importer's own extension, the cube as glTF text and
// binary glTF with a morph target, a tag point and a material, and PNG images of every colour kind.
void OpenFormatSeeds()
{
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    Seed("json_parse", "hints",
         text("{\"vertexStarts\":[0,4],\"lods\":[{\"ranges\":[[0,2]],\"indices\":null}],"
              "\"center\":[1.5e1,-2,0.25],\"name\":\"\\u00e9\\uD83D\\uDE00\"}"));
    Seed("json_parse", "nested", text("[[[[{\"a\":[true,false,null,007]}]]]]"));
    VHDemoRoot::GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(1, ",\"material\":0");
    const std::string body =
        "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"Cube.001\",\"mesh\":0,"
        "\"children\":[1],\"extensions\":{\"VH_model\":{\"polygonCount\":12}}},{\"name\":"
        "\"attack\",\"translation\":[0,1,0]}],\"meshes\":[{\"primitives\":[" +
        primitive + "]}],\"materials\":[{\"name\":\"body\",\"extras\":{\"vh_textureIndex\":1}}]";
    Seed("gltf_import", "cube-text", text(builder.Json(body, VHDemoRoot::GltfBuilder::kDataUri)));
    Seed("gltf_import", "cube-binary",
         text(VHDemoRoot::Glb(builder.Json(body, VHDemoRoot::GltfBuilder::kBinaryChunk),
                              builder.mBuffer)));
    Seed("gltf_import", "cube-external",
         text(builder.Json(body, VHDemoRoot::GltfBuilder::kExternal, "cube.bin")));
    Seed("png_import", "rgb", text(VHDemoRoot::Png(3, 2, 3, Bytes(18, 40))));
    Seed("png_import", "rgba-surface",
         text(VHDemoRoot::PngWithChunk(VHDemoRoot::Png(2, 2, 4, Bytes(16, 200)), "tEXt",
                                       std::string("vh:surface\0"
                                                   "8x8",
                                                   14))));
    Seed("png_import", "grey", text(VHDemoRoot::Png(2, 1, 1, Bytes{0, 255})));
    Seed("png_import", "palette-trns",
         text(VHDemoRoot::PalettePng(2, 2, {255, 0, 0, 0, 255, 0}, {0}, {0, 1, 1, 0})));
}

// Movies: the shortest program stream headers, and, when Debian's ffmpeg program is there, a
// tenth of a second of a 32 x 16 movie with its sound and one without.
void MovieSeeds()
{
    Seed("movie_open", "pack-header",
         Bytes{0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x1B, 0x91, 0x00, 0x00,
               0x01, 0xB9});
    if (std::system("test -x /usr/bin/ffmpeg") != 0)
        return;
    const std::filesystem::path folder = gOut / "movie_open";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, const char*> movies[] = {
        {"tone", " -f lavfi -i sine=frequency=440:sample_rate=22050 -c:a mp2"},
        {"silent", " -an"},
    };
    for (const auto& movie : movies) {
        const std::filesystem::path path = folder / movie.first;
        const std::string command =
            std::string("/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -y") +
            " -f lavfi -i testsrc=size=32x16:rate=25" + movie.second +
            " -t 0.1 -c:v mpeg1video -f mpeg '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "vh_fuzz_seeds: ffmpeg could not make %s\n", movie.first);
            gFailed = true;
        }
    }
}

namespace {

void PutFloat(Bytes& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bytes, bits);
}

// A chunk of one effect of a type, up to the end of its model part: the effect on graphic
// effect 1 at no unit, an identity transformation and radius 1.
Bytes ModelEffectChunkHead(const uint32_t type)
{
    Bytes one;
    Put32(one, 1);
    Put32(one, 1);
    Put32(one, type);
    Put32(one, 1); // graphic effect
    Put32(one, 0); // region cell
    Put32(one, 0);
    Put32(one, 0xFFFFFFFFu); // no unit
    Put32(one, 1);           // id
    one.push_back(0);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            PutFloat(one, row == column ? 1.0f : 0.0f);
    PutFloat(one, 1.0f);
    return one;
}

// Rain (42) and snow (61) records of the effect manager's chunk: a 2 x 2 block of tiles that the
// storm keeps going and three particles to restore; an earthquake crack (26) of length 3.2
// half open; and a volcano (32) half risen.
void WeatherEffectSeeds()
{
    for (const uint32_t type : {42u, 61u}) {
        Bytes one = ModelEffectChunkHead(type);
        PutFloat(one, 0.0f); // elapsed
        Put32(one, 4);
        for (const uint32_t tile : {14u, 14u, 15u, 14u, 14u, 15u, 15u, 15u})
            Put32(one, tile);
        Put32(one, 14);
        Put32(one, 14);
        PutFloat(one, 1.0f); // intensity
        one.push_back(1);    // sustained
        Put32(one, 3);       // made
        if (type == 42u)
            PutFloat(one, 100.0f); // rumble timer
        for (const float value : {14.5f, 14.5f, 0.0f, 1.0f})
            PutFloat(one, value);
        Put32(one, 3); // live particles
        Put32(one, 0); // destroy queue
        Seed("effect_chunk", std::string(type == 42u ? "rain" : "snow"), one);
    }
    Bytes crack = ModelEffectChunkHead(26);
    PutFloat(crack, 1.6f);
    PutFloat(crack, 3.2f);
    Put32(crack, 4);
    PutFloat(crack, 0.0f);
    crack.push_back(1);
    crack.push_back(0);
    Put32(crack, 0);
    Seed("effect_chunk", "crack", crack);
    // A volcano (32) at (10, 10) half risen, 200 ms since its last shake.
    Bytes volcano = ModelEffectChunkHead(32);
    for (const float value : {7.0f, 13.0f, 13.0f, 7.0f, 10.0f, 11.0f, 0.0f, 0.5f})
        PutFloat(volcano, value);
    Put32(volcano, 0);   // remaining
    Put32(volcano, 200); // shake timer
    volcano.push_back(0);
    Put32(volcano, 0);
    Seed("effect_chunk", "volcano", volcano);
}

// Records of the effects on units, each on graphic effect 1 at no unit: a teleport (63) and a
// time warp (68) 200 ms on, a virus (66) at frame 2 with its texture a third scrolled, a nuclear
// explosion (40) past its flash and half through, a shield (69) half through, flared, its
// texture falling, a hurricane (36) at full size at frame 3, 120 ms before it throws off the
// next effect, and a farm field (41) of 3 tiles at (8, 8) with its crops still to build.
void UnitEffectSeeds()
{
    for (const uint32_t type : {63u, 68u}) {
        Bytes one = ModelEffectChunkHead(type);
        PutFloat(one, 200.0f);
        Seed("effect_chunk", type == 63u ? "teleport" : "time-warp", one);
    }
    Bytes virus = ModelEffectChunkHead(66);
    PutFloat(virus, 50.0f);
    Put32(virus, 2);
    PutFloat(virus, 0.3f);
    PutFloat(virus, 0.33f);
    Seed("effect_chunk", "virus", virus);
    Bytes nuclear = ModelEffectChunkHead(40);
    PutFloat(nuclear, 1.0f);
    PutFloat(nuclear, 0.5f);
    Seed("effect_chunk", "nuclear-explosion", nuclear);
    Bytes shield = ModelEffectChunkHead(69);
    PutFloat(shield, 0.5f);
    PutFloat(shield, 0.9f);
    Put32(shield, 40);
    PutFloat(shield, 0.2f);
    shield.push_back(1);
    Seed("effect_chunk", "shield", shield);
    Bytes hurricane = ModelEffectChunkHead(36);
    PutFloat(hurricane, 50.0f);
    Put32(hurricane, 3);
    PutFloat(hurricane, 120.0f);
    PutFloat(hurricane, 0.4f);
    PutFloat(hurricane, 1.0f);
    Seed("effect_chunk", "hurricane", hurricane);
    Bytes farm = ModelEffectChunkHead(41);
    for (const float value : {8.0f, 10.0f, 10.0f, 8.0f, 10.0f, 10.0f, 0.0f})
        PutFloat(farm, value);
    farm.push_back(1); // crops pending
    farm.push_back(0); // spare
    Seed("effect_chunk", "farm", farm);
}

// The effect manager's chunk: the empty chunk of older games, a counter with no effects, and one
// effect of each rebuilt type (the fuzz classes' and the game's) whose record the fuzzer fills in.
void EffectSeeds()
{
    Seed("effect_chunk", "empty", Bytes());
    Bytes none;
    Put32(none, 5);
    Put32(none, 0);
    Seed("effect_chunk", "no-effects", none);
    for (const uint32_t type : {1u, 2u}) {
        Bytes one;
        Put32(one, 1);
        Put32(one, 1);
        Put32(one, type);
        one.resize(one.size() + 96, 0);
        Seed("effect_chunk", "one-of-type-" + std::to_string(type), one);
    }
    // The game's own classes, each on graphic effect 1.
    for (const uint32_t type :
         {3u, 4u, 5u, 6u, 7u, 8u, 9u, 14u, 33u, 37u, 38u, 46u, 48u, 57u, 58u, 64u, 67u}) {
        Bytes one;
        Put32(one, 1);
        Put32(one, 1);
        Put32(one, type);
        Put32(one, 1);
        one.resize(one.size() + 160, 0);
        Seed("effect_chunk", "game-type-" + std::to_string(type), one);
    }
    WeatherEffectSeeds();
    UnitEffectSeeds();
}

// The seeds of one target given again to another, each behind a first byte of choices.
void SeedsOf(const char* from, const char* to, const std::vector<uint8_t>& choices)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(gOut / from, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const uint8_t choice : choices)
            Seed(to, entry.path().filename().string() + "-" + std::to_string(choice),
                 Prefixed(choice, bytes));
    }
}

// The regular face the program carries cut down to its glyphs up to the first composite one: the
// tables the font reader reads, with the glyph count, locations and metrics cut to match (some
// twenty kilobytes, where the whole face has hundreds).
Bytes SmallFont()
{
    size_t size = 0;
    const unsigned char* const data = PlatFontEmbeddedData(0, &size);
    const Bytes font(data, data + size);
    const auto u16 = [](const Bytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; };
    const auto u32 = [&](const Bytes& b, size_t at) { return u16(b, at) << 16 | u16(b, at + 2); };
    const auto put16 = [](Bytes& b, size_t at, uint32_t value) {
        b[at] = uint8_t(value >> 8);
        b[at + 1] = uint8_t(value);
    };
    std::map<std::string, Bytes> tables;
    for (size_t i = 0; i < u16(font, 4); ++i) {
        const size_t record = 12 + 16 * i;
        const std::string tag(font.begin() + long(record), font.begin() + long(record) + 4);
        const size_t offset = u32(font, record + 8);
        if (tag == "cmap" || tag == "glyf" || tag == "head" || tag == "hhea" || tag == "hmtx" ||
            tag == "loca" || tag == "maxp" || tag == "OS/2")
            tables[tag] = Bytes(font.begin() + long(offset),
                                font.begin() + long(offset + u32(font, record + 12)));
    }
    constexpr uint32_t kGlyphs = 99; // glyph 98 is the first composite one
    Bytes& loca = tables["loca"];    // offsets of four bytes
    loca.resize(4 * (kGlyphs + 1));
    tables["glyf"].resize(u32(loca, 4 * kGlyphs));
    tables["hmtx"].resize(4 * kGlyphs);
    put16(tables["hhea"], 34, kGlyphs);
    put16(tables["maxp"], 4, kGlyphs);
    Bytes out(12 + 16 * tables.size(), 0);
    out[1] = 1; // version 1.0
    put16(out, 4, uint32_t(tables.size()));
    size_t record = 12;
    for (const auto& [tag, table] : tables) {
        std::memcpy(out.data() + record, tag.data(), 4);
        const uint32_t offset = uint32_t(out.size());
        put16(out, record + 8, offset >> 16);
        put16(out, record + 10, offset & 0xFFFF);
        put16(out, record + 12, uint32_t(table.size()) >> 16);
        put16(out, record + 14, uint32_t(table.size()) & 0xFFFF);
        out.insert(out.end(), table.begin(), table.end());
        out.resize((out.size() + 3) & ~size_t(3), 0);
        record += 16;
    }
    return out;
}

// Fonts: the small face with each style the first byte picks (a whole face is fifteen times its
// size, and each input of it takes the fuzzer fifteen times as long).
void FontSeeds()
{
    const Bytes small = SmallFont();
    for (const uint8_t flags : {0x00, 0x13, 0x2C, 0x7F})
        Seed("font_file", "small-" + std::to_string(flags), Prefixed(flags, small));
}

// The variants of texture loading: the texture files as .kxt with full chains and skips, and the
// Targa images as .tga files.
void TextureVariantSeeds()
{
    SeedsOf("kxt_load", "kxt_variants", {0x00, 0x02, 0x06, 0x1C});
    SeedsOf("targa_image", "kxt_variants", {0x01, 0x03, 0x0B});
}

// The music played: the readers' seeds with a few embellishments, timings and groove levels.
void MusicPlaySeeds()
{
    SeedsOf("se_music", "music_play", {0x00, 0x09, 0x2B});
}

// The movie player's seeds: the decoder's, at each mixer rate.
void MoviePlaySeeds()
{
    SeedsOf("movie_open", "movie_play", {0, 1, 2, 3});
}

// The older effect chunks: the current seeds read as an older game's, and an effect whose id is
// beyond the saved counter.
// The scenario records as a new scenario makes them, saved in the current layout (minor 231:
// bits 2 and 3 of the first byte are 2), one seed for each kind of record.
template <class Record>
void ScenarioRecordSeed(uint8_t kind, const char* name)
{
    Record record;
    FSMemoryFile file(64, true, 64);
    record.Save(0, 231, file);
    Seed("scenario_record", name, Prefixed(static_cast<uint8_t>(kind | 2 << 2), FileBytes(file)));
}

// A small scenario with a record of every kind, a timed effect and a dialog message: its chunk
// (kind 3) and its text file (kind 3 with bit 7).
void ScenarioChunkSeeds()
{
    VHScenarioManager manager;
    manager.NewTrigger()->SetEffect(0, 2, 1);
    VHSMCondition* const chat = manager.NewCondition();
    chat->mKind = kVHSMConditionChat;
    chat->mText = UWideString("surrender");
    VHSMEffect* const effect = manager.NewEffect();
    effect->mType = kVHSMEffectMedia;
    effect->mMediaAction = kVHSMMediaSendChat;
    effect->mMessageText = UWideString("They come");
    manager.NewObject();
    manager.NewArea();
    manager.AddTimedEffect(1, 2000, false);
    VHSMDialogMessage message;
    message.mText = UWideString("Hold the ford!");
    manager.AddMessage(message);
    manager.mMediaStrings[1] = UWideString("Gather wood.");
    FSMemoryFile chunk(64, true, 64);
    manager.Save(0, 231, chunk);
    Seed("scenario_record", "chunk", Prefixed(static_cast<uint8_t>(3 | 2 << 2), FileBytes(chunk)));
    // The same chunk played (its first byte chooses minor 231).
    Seed("scenario_play", "chunk", Prefixed(static_cast<uint8_t>(2 << 2), FileBytes(chunk)));
    FSMemoryFile text(64, true, 64);
    manager.ExportText(text);
    Seed("scenario_record", "text", Prefixed(static_cast<uint8_t>(3 | 0x80), FileBytes(text)));
}

void ScenarioRecordSeeds()
{
    ScenarioRecordSeed<VHSMObject>(0, "object");
    ScenarioRecordSeed<VHSMCondition>(1, "condition");
    ScenarioRecordSeed<VHSMArea>(2, "area");
    ScenarioChunkSeeds();
}

void OlderEffectSeeds()
{
    std::error_code error;
    std::filesystem::create_directories(gOut / "effect_chunk_older");
    std::filesystem::copy(gOut / "effect_chunk", gOut / "effect_chunk_older",
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive,
                          error);
    if (error)
        gFailed = true;
    // The fuzz model effect (type 2) saved with id 50 under a counter of 1.
    Bytes beyond = ModelEffectChunkHead(2);
    const size_t id = 7 * 4; // counter, count, type, graphic effect, region cell, unit
    beyond[id] = 50;
    Seed("effect_chunk_older", "id-beyond-counter", beyond);
}

// An elevation map pair: the map width (stored 100 above), the 32-byte size text and the heights.
Bytes ElevationPair(const long width, const std::string& size, const long heights)
{
    const long stored = width + 100;
    Bytes bytes{static_cast<uint8_t>(stored & 0xFF), static_cast<uint8_t>((stored >> 8) & 0xFF)};
    std::string text = size;
    text.resize(32, '\0');
    bytes.insert(bytes.end(), text.begin(), text.end());
    for (long i = 0; i < heights; ++i) {
        const auto height = static_cast<uint16_t>(static_cast<int16_t>(i * 500 - 4000));
        bytes.push_back(static_cast<uint8_t>(height & 0xFF));
        bytes.push_back(static_cast<uint8_t>(height >> 8));
    }
    return bytes;
}

void ElevationMapSeeds()
{
    // The text exchange file: a checked (first byte 1) and an unchecked import of a valid file,
    // a version-0 file, a version 2, a long body line with and without braces, a header on the
    // last line without a line feed, and body lines with braces.
    const std::string valid = "{Version_1}\n\n{1_After Math}\nwon\n\n{0_Hints}\nhold\n\n"
                              "{2_Effect:Greeting}\nHello\n\n{2_Condition:Password}\nopen\n\n";
    const auto text = [](char validate, const std::string& body) {
        Bytes bytes(1, static_cast<uint8_t>(validate));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    Seed("lcl_text", "valid-checked", text(1, valid));
    Seed("lcl_text", "valid-unchecked", text(0, valid));
    Seed("lcl_text", "version-0", text(1, "{Version_0}\n\n{2_Greeting}\nHi\n\n"));
    Seed("lcl_text", "version-2", text(1, "{Version_2}\n\n{0_Hints}\nx\n\n"));
    Seed("lcl_text", "long-line",
         text(0, "{Version_1}\n\n{0_Hints}\n" + std::string(1200, 'a') + "\n\n"));
    Seed("lcl_text", "long-braces",
         text(0, "{Version_1}\n\n{0_Hints}\n" + std::string(600, 'b') + "{3_Instructions}" +
                     std::string(600, 'c') + "\n\n"));
    Seed("lcl_text", "last-header", text(1, "{Version_1}\n\n{0_Hints}\nx\n\n{2_History}"));
    Seed("lcl_text", "body-braces", text(1, "{Version_1}\n\n{0_Hints}\na {b} c\n{x}{y}\n\n"));
    Seed("elevation_map", "four-by-four", ElevationPair(40, "4 4", 16));
    Seed("elevation_map", "wide", ElevationPair(200, "8 2\r\n", 16));
    Seed("elevation_map", "short-data", ElevationPair(40, "4 4", 3));
}

// The event table and the effect table in one input: the first byte says where the first ends.
void EventSeeds()
{
    Bytes events;
    for (const uint32_t effects : {2u, 0u, 1u}) {
        std::string label = "Event " + std::to_string(effects);
        label.resize(100, '\0');
        events.insert(events.end(), label.begin(), label.end());
        AppendU32(events, 0);
        AppendU32(events, effects);
        for (uint32_t k = 0; k < effects; ++k)
            AppendU32(events, k);
    }
    Bytes effects(2 * 68, 0);
    effects[0] = 2;
    effects[68] = 8;
    Bytes both = events;
    both.insert(both.end(), effects.begin(), effects.end());
    // The split is data[0] * (size - 1) / 255: the first byte that puts it at the events' end.
    for (unsigned first = 0; first < 256; ++first) {
        if (first * both.size() / 255 == events.size()) {
            Seed("db_events", "three-events", Prefixed(static_cast<uint8_t>(first), both));
            break;
        }
    }
    Seed("db_events", "events-only", Prefixed(255, events));
}

// A campaign archive as the campaign writer makes it, with two listed scenarios.
void CampaignSeeds()
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::filesystem::create_directories(scratch.Native("campaign"));
    VHCampaign campaign;
    campaign.SetName(UWideString("Seed"));
    campaign.SetDescription(UWideString("Two scenarios."));
    campaign.SetScenarios({UWideString("First"), UWideString("Second")});
    UWideString problem;
    if (!campaign.Save(FSFileSpec(UString(scratch.Game("seed.kxa").c_str())),
                       FSFileSpec(UString(scratch.Game("campaign\\").c_str())), {}, problem)) {
        std::fprintf(stderr, "vh_fuzz_seeds: the campaign seed cannot be written\n");
        gFailed = true;
        return;
    }
    FILE* const file = std::fopen(scratch.Native("seed.kxa").c_str(), "rb");
    Bytes bytes;
    for (int c = file != nullptr ? std::fgetc(file) : EOF; c != EOF; c = std::fgetc(file))
        bytes.push_back(static_cast<uint8_t>(c));
    if (file != nullptr)
        std::fclose(file);
    Seed("campaign_archive", "two-scenarios", bytes);
    // The editor opens the same archive; the progress reader reads an archive's tags.
    Seed("campaign_editor_load", "two-scenarios", bytes);
    Seed("campaign_progress", "an-archive", bytes);
}

// A mod's scripts: a handler of the damage question, one that keeps state where it may not, the
// library's pattern, sort and name functions, and a whole folder with its mod.ini.
void ScriptSeeds()
{
    const auto text = [](const std::string& script) { return Bytes(script.begin(), script.end()); };
    Seed("mod_script", "handler", text("function handler(a, b, answer) return answer + a end\n"));
    Seed("mod_script", "upvalue",
         text("local n = 0 function handler(a, b, answer) n = n + 1 return answer + n end\n"));
    Seed("mod_script", "library",
         text("local t = {5, 1, 4} table.sort(t) local s = ('key=value'):match('(%w+)=(%w+)')\n"
              "vh.log(s, tostring({}), string.format('%5.1f', 2.5), table.concat(t, ','))\n"
              "function handler(a, b, answer) return #('x'):rep(a) + answer end\n"));
    Seed("mod_folder", "main-and-handler",
         text("[Mod]\nId = f\nName = F\nVersion = 1\nDefaultOn = 1\n--- main.lua\n"
              "vh.properties.game { hits = 0 }\n"
              "vh.on('damage_dealt', function(u, t, d, so_far) return so_far + 1 end)\n"));
}

// The online client's cryptography: the loopback server's committed keys, a small key in the same
// format (a 64-bit p) that the key target also uses, a cipher text and a signature of the committed
// pair, big integers as bytes and text, and a Blowfish message.
Bytes KeyFileBytes(const char* name)
{
    std::ifstream in(std::string(VH_LOBBY_TEST_KEYS) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes BufferBytes(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& buffer)
{
    return buffer ? Bytes(buffer->data(), buffer->data() + buffer->length()) : Bytes();
}

void CryptSeeds()
{
    const Bytes publicKey = KeyFileBytes("test_public.der");
    const Bytes privateKey = KeyFileBytes("test_private.der");
    Seed("qor_elgamal_key", "public", Prefixed(0, publicKey));
    Seed("qor_elgamal_key", "private", Prefixed(1, privateKey));
    QORAPI::IntegerInserter small;
    for (const char* hex :
         {"e18535dc5d53ccad", "67d7ef3b", "7a216e0d97f47b61", "8333b6e872b6bf76", "503bb6a2"}) {
        Bytes value;
        for (size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2)
            value.push_back(static_cast<uint8_t>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
        small.Insert(QORAPI::BigInteger(value));
    }
    Seed("qor_elgamal_key", "small", Prefixed(1, BufferBytes(small.Get())));

    const QORAPI::ElGamal key(privateKey.data(), static_cast<int>(privateKey.size()), true);
    Seed("qor_elgamal_cipher", "cipher", Prefixed(0, BufferBytes(key.Encrypt("session!", 8))));
    Bytes signed_ = {5, 'h', 'e', 'l', 'l', 'o'};
    const Bytes signature = BufferBytes(key.Sign("hello", 5));
    signed_.insert(signed_.end(), signature.begin(), signature.end());
    Seed("qor_elgamal_cipher", "signature", Prefixed(2, signed_));

    Seed("qor_biginteger", "bytes", Prefixed(0, Bytes{0x80, 0x00, 0x12, 0x34, 0x00, 0x07}));
    const std::string text = "  000123456789012345678901234567890 tail";
    Seed("qor_biginteger", "text", Prefixed(1, Bytes(text.begin(), text.end())));

    const uint8_t blowfishKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    const QORAPI::Blowfish cipher(blowfishKey, 8);
    Bytes message = {3};
    message.insert(message.end(), blowfishKey, blowfishKey + 8);
    const Bytes sealed = BufferBytes(cipher.Encrypt("a message of the session", 24));
    message.insert(message.end(), sealed.begin(), sealed.end());
    Seed("qor_blowfish_decrypt", "message", message);
}

} // namespace

// The lobby toolkit's decoders: every decoder fixture of the data root's generator, prefixed with
// the choice of its own decoder, native (0 to 2) and raw (3 to 5); PNG and JPEG fixtures likewise
// for their own target, GIF files and resource collections for theirs.
void GUIDecoderSeeds()
{
    for (const VHGUIFixtures::Fixture& f : VHGUIFixtures::DecoderFixtures()) {
        // The large fixture's point is its header: its first pixels suffice as a seed.
        const Bytes bytes(f.mBytes.begin(),
                          f.mBytes.begin() + std::min<size_t>(f.mBytes.size(), 4096));
        const std::string ext = f.mName.substr(f.mName.rfind('.') + 1);
        // The pages seed the HTML parser (HTMLParserSeeds).
        if (ext == "htm")
            continue;
        // Collections seed theirs whole.
        if (ext == "res") {
            Seed("gui_resource_collection", f.mName, f.mBytes);
            continue;
        }
        // GIF files seed their own target: native 0, raw 1.
        if (ext == "gif") {
            Seed("gui_gif", "native-" + f.mName, Prefixed(0, bytes));
            Seed("gui_gif", "raw-" + f.mName, Prefixed(1, bytes));
            continue;
        }
        // PNG and JPEG files seed their own target: PNG 0 and 2, JPEG 1 and 3.
        if (ext == "png" || ext == "jpg") {
            const uint8_t form = ext == "png" ? 0 : 1;
            Seed("gui_png_jpeg", "native-" + f.mName, Prefixed(form, f.mBytes));
            Seed("gui_png_jpeg", "raw-" + f.mName,
                 Prefixed(static_cast<uint8_t>(form + 2), f.mBytes));
            continue;
        }
        const uint8_t decoder = ext == "bmp" ? 0 : ext == "qri" ? 1 : 2;
        Seed("gui_bmp_qri_tga", "native-" + f.mName, Prefixed(decoder, bytes));
        Seed("gui_bmp_qri_tga", "raw-" + f.mName,
             Prefixed(static_cast<uint8_t>(decoder + 3), bytes));
    }
}

// The layout language: the data root's lobby layouts and broken layouts, and settings files of
// titles and communities.
void LayoutSeeds()
{
    const auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    for (const auto& [name, layout] : VHLobbyLayouts::LobbyLayoutFiles()) {
        Seed("layout_config", std::filesystem::path(name).filename().string(), text(layout));
    }
    for (const VHLobbyLayouts::BrokenLayout& b : VHLobbyLayouts::BrokenLobbyLayouts()) {
        Seed("layout_config", "broken-" + std::filesystem::path(b.mName).filename().string(),
             text(b.mText));
    }
    Seed("settings_file", "title.cfg",
         text("Network \"lan\"\nNetPort 0x3B07\nAllowGuestLogin true\n"
              "AdminCommunityName \"Adm\\u00efn\"\n#define BASE 10\n"
              "TITLEDEF Beta {\n    NetPort BASE * 100\n}\n"));
    Seed("settings_file", "communities.cfg",
         text("COMMUNITY Europe {\n    CommunityID 7\n    NameLogin \"Optional\"\n"
              "    CertificateLifeSpan 1, 60; 2, 120; 1, 90; 5\n"
              "    COMMUNITY Inner // nested once\n    {\n    }\n}\n"
              "/* a comment\n over lines */\n"));
}

// The lobby's stored data: the data root's settings file, and persistent and preference files as
// the lobby writes them (the first byte picks the reader).
void LobbyPreferencesSeeds()
{
    const auto picked = [](const uint8_t reader, const Bytes& file) {
        Bytes bytes{reader};
        bytes.insert(bytes.end(), file.begin(), file.end());
        return bytes;
    };
    Seed("lobby_preferences", "settings", picked(0, Text(VHLobbySettings::LobbySettingsText())));
    QORAPI::LobbyPersistentData data;
    data.mUsers[L"alice"].mLastLogin = 1500;
    data.mUsers[L"B\u00f6b"].mLastLogin = 2500;
    data.mIgnored.insert(L"troll");
    data.mLanNames[L"Hall"] = 7;
    data.mLanName = L"Hall";
    data.mFilterValues[3] = {L"zeta", L"alpha"};
    Seed("lobby_preferences", "persistent", picked(1, data.Write()));
    Seed("lobby_preferences", "persistent-empty", picked(1, QORAPI::LobbyPersistentData().Write()));
    QORAPI::LobbyUserPrefs prefs;
    prefs.RestoreDefaults();
    prefs.mTabSelect = L"Games";
    QORAPI::SmartPtr<QORAPI::LobbyFriend> pal(new QORAPI::LobbyFriend());
    pal->mUserId = 42;
    pal->mName = QORAPI::GUIString("pal");
    prefs.mFriends[42] = pal;
    Seed("lobby_preferences", "user", picked(2, prefs.Write()));
}

// The lobby's LAN datagrams of each type, and staging frames: a member's messages to a captain
// (first byte even) and a captain's join reply and messages to a member (odd), the reply written
// by a real captain.
void LobbyNetworkSeeds()
{
    for (uint8_t type = QORAPI::LanDatagram_Discover; type <= QORAPI::LanDatagram_Pong; ++type) {
        QORAPI::LanDatagram d;
        d.mType = static_cast<QORAPI::LanDatagramType>(type);
        d.mSequence = 7;
        d.mLobbyPort = 9090;
        d.mSkill = 2;
        d.mPlayers = 1;
        d.mMaxPlayers = 8;
        d.mName = "Hall";
        d.mHookBytes = {1, 2, 3};
        Seed("lobby_lan_datagram", "type-" + std::to_string(type), QORAPI::LanWriteDatagram(d));
    }
    const auto frame = [](uint8_t side, QORAPI::StagingRoute route, uint16_t target,
                          uint16_t sender, const Bytes& body) {
        QORAPI::StagingFrame f;
        f.mRoute = route;
        f.mTarget = target;
        f.mSender = sender;
        f.mBody = body;
        Bytes bytes{side};
        const Bytes written = QORAPI::StagingWriteFrame(f);
        bytes.insert(bytes.end(), written.begin(), written.end());
        return bytes;
    };
    Seed("lobby_staging_frame", "broadcast", frame(0, QORAPI::StagingRoute_Game, 0, 1, {100, 1}));
    Seed("lobby_staging_frame", "to-client", frame(0, QORAPI::StagingRoute_Client, 2, 1, {100}));
    Seed("lobby_staging_frame", "ready", frame(0, QORAPI::StagingRoute_Game, 0, 1, {5, 1}));
    Seed("lobby_staging_frame", "leave", frame(0, QORAPI::StagingRoute_Captain, 0, 1, {6}));
    Seed("lobby_staging_frame", "forged", frame(0, QORAPI::StagingRoute_Game, 0, 2, {100}));
    Seed("lobby_staging_frame", "chat",
         frame(0, QORAPI::StagingRoute_Game, 0, 1, {QORAPI::StagingMsg_Chat, 0, 2, 0, 'h', 'i'}));
    Seed("lobby_staging_frame", "team chat",
         frame(0, QORAPI::StagingRoute_Game, 0, 1,
               {QORAPI::StagingMsg_Chat, QORAPI::StagingChat_Team, 2, 0, 'h', 'i'}));

    // A captain admits "me" and its reply is captured.
    class Capture : public QORAPI::StagingCarrier
    {
    public:
        void SendBytes(uint32_t, const std::vector<uint8_t>& bytes) override { mLast = bytes; }
        void CloseConnection(uint32_t) override {}
        Bytes mLast;
    };
    QORAPI::SmartPtr<Capture> toCaptain(new Capture());
    QORAPI::SmartPtr<QORAPI::StagingSession> member(new QORAPI::StagingSession(toCaptain.get()));
    member->mBroadcast = [](int) {};
    QORAPI::SmartPtr<QORAPI::LobbyGame> joining(new QORAPI::LobbyGame());
    member->Join(joining.get(), QORAPI::GUIString("me"), QORAPI::GUIString());
    QORAPI::SmartPtr<Capture> toMember(new Capture());
    QORAPI::SmartPtr<QORAPI::StagingSession> captain(new QORAPI::StagingSession(toMember.get()));
    captain->mBroadcast = [](int) {};
    QORAPI::SmartPtr<QORAPI::LobbyGame> hosted(new QORAPI::LobbyGame());
    captain->Host(hosted.get(), QORAPI::GUIString("cap"));
    captain->Accepted(1);
    captain->Received(1, toCaptain->mLast.data(), toCaptain->mLast.size());
    Bytes reply{1};
    reply.insert(reply.end(), toMember->mLast.begin(), toMember->mLast.end());
    Seed("lobby_staging_frame", "join-reply", reply);
    Bytes then = reply;
    for (const Bytes& more : {frame(1, QORAPI::StagingRoute_Game, 0, 0, {3, 2, 0, 2, 'y', 'o'}),
                              frame(1, QORAPI::StagingRoute_Game, 0, 2, {5, 1}),
                              frame(1, QORAPI::StagingRoute_Game, 0, 2,
                                    {QORAPI::StagingMsg_Chat, 2, 3, 0, 'w', 'a', 'v'}),
                              frame(1, QORAPI::StagingRoute_Game, 0, 0, {4, 2, 0, 1}),
                              frame(1, QORAPI::StagingRoute_Game, 0, 0, {7})})
        then.insert(then.end(), more.begin() + 1, more.end());
    Seed("lobby_staging_frame", "join-reply-then-messages", then);
}

// The game record's staging messages, each behind its length, as a member hears the captain and
// as a captain hears a member; and a join request and reply of the record's own.
void LobbyGameSeeds()
{
    const auto messages = [](uint8_t selector, const std::vector<Bytes>& list) {
        Bytes out{selector};
        for (const Bytes& m : list) {
            out.push_back(static_cast<uint8_t>(m.size()));
            out.insert(out.end(), m.begin(), m.end());
        }
        return out;
    };
    QORAPI::VHLobbyMessage state;
    state.mType = QORAPI::VHLobbyMsg_GameState;
    state.mOptions = {1, 1, 0, 0, 0, 13, 1, 1, 1, 500, 3, 0, 1, 0, 0, 1};
    for (auto& seat : state.mSeats)
        seat.mOptions = {0, 0, 0, 5, 0, 100};
    state.mSeats[0].mOptions = {3, 1, 0, 5, 0, 100};
    state.mSeats[0].mClientId = 0;
    state.mSeats[1].mOptions = {3, 2, 1, 5, 0, 100};
    state.mSeats[1].mClientId = 1;
    state.mSeats[2].mOptions = {4, 0, 2, 5, 0, 100};
    state.mHasFile = true;
    state.mFile.mName = QORAPI::GUIString("save.vhs");
    state.mFile.mSize = 4096;
    state.mFile.mIdentity = 7;
    state.mFile.mPort = 8889;
    Seed("lobby_game_messages", "from-the-captain",
         messages(1, {{100, 1, 3},
                      {100, 9, 0x20, 0x03},
                      {101, 1, 2, 9},
                      {101, 2, 0, 1},
                      QORAPI::VHLobbyWriteMessage(state),
                      {105, 1, 1},
                      {106}}));
    Seed("lobby_game_messages", "from-a-member",
         messages(2, {{102, 2, 4}, {102, 4, 1}, {104, 1, 1}}));
    QORAPI::SmartPtr<QORAPI::VHLobbyGame> game(new QORAPI::VHLobbyGame());
    Bytes request{0};
    game->GetJoinGameRequestHook(request);
    Seed("lobby_game_messages", "join-request", request);
    Bytes reply{1};
    game->GetJoinGameReplyHook(reply);
    Seed("lobby_game_messages", "join-reply", reply);
    Bytes details{9};
    game->WriteDetailsHook(details);
    Seed("lobby_game_messages", "details", details);
}

// The online library's inputs: a big file of two pieces from the data root's generator, message
// fields of each kind written with the library's own writer (the first byte picks the order and
// the length-field size), and values of the configuration languages.
void OnlineClientSeeds()
{
    Seed("qor_big_file", "two-pieces",
         VHDemoRoot::BigFileBytes({{"first.txt", 15, 4}, {"Second", 19, 4}}, 2, 1, 8));

    for (const uint8_t plan : {uint8_t{0x00}, uint8_t{0x11}, uint8_t{0x22}}) {
        const uint8_t fieldSize = static_cast<uint8_t>(1u << ((plan >> 4) % 3));
        QORAPI::WriteBuffer fields;
        fields.AppendByte(plan);
        fields.AppendString("room name", fieldSize);
        fields.AppendWString(L"wide \U0001F600 text", fieldSize);
        fields.AppendBuffer(QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>(new QORAPI::ByteBuffer("in")),
                            fieldSize);
        fields.AppendLong(0x12345678);
        fields.AppendShort(0xFFFE);
        fields.AppendByte(7);
        Seed("qor_read_buffer", "fields-" + std::to_string(plan),
             Bytes(fields.data(), fields.data() + fields.length()));
    }

    Seed("qor_string_parser", "lists", Text("(1, 2), (0x1F, -3)"));
    Seed("qor_string_parser", "quoted", Text("\"a\\x41\\n\"+ \"b\" L\"w\\x4E2D\", True, off"));

    // The socket readers: the first byte picks the reader (length fields of 1, 2, 3 and 4 bytes,
    // or CR-LF lines), the rest is what the peer sent.
    Seed("qor_socket_reader", "frame-1", Bytes{0, 4, 'a', 'b', 'c'});
    Seed("qor_socket_reader", "frame-2-escape", Bytes{1, 0xFF, 0xFF, 9, 0, 0, 0, 'a', 'b', 'c'});
    Seed("qor_socket_reader", "frame-4-two", Bytes{3, 7, 0, 0, 0, 1, 2, 3, 5, 0, 0, 0, 9});
    Seed("qor_socket_reader", "lines", Prefixed(4, Text("USER a\r\nPASS b\r\nrest")));
    // The UDP manager's dispatch: a receive for the first sender wanting 0x41 and three bytes, a
    // datagram from it, then the catch-all on and a datagram from a sender nobody waits for.
    Seed("qor_udp_dispatch", "register-dispatch",
         Bytes{0x30, 0, 0x41, 0x02, 0, 4, 0x41, 1, 2, 3, 0x11, 0, 0x02, 2, 2, 7, 7, 0, 0});
    Seed("qor_udp_dispatch", "any-sender", Bytes{0x30, 3, 0x41, 0x60, 1, 0x42, 0x02, 1, 4, 0x42, 1,
                                                 2,    3, 0x02, 0,    3, 0x41, 5,    6, 0, 0});

    // The HTTP client: responses of each form as a server sends them, addresses, the three date
    // forms, and a download cache index of two records (one with a name pointing elsewhere).
    Seed("qor_http_response", "length",
         Text("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nETag: \"t\"\r\n\r\nhello"));
    Seed("qor_http_response", "chunked",
         Text("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
              "5\r\nhello\r\n0\r\nX: y\r\n\r\n"));
    Seed("qor_http_response", "not-modified",
         Text("HTTP/1.1 304 Not Modified\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n"));
    Seed("qor_http_response", "redirect-relative",
         Text("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\n"));
    Seed("qor_http_response", "close-delimited",
         Text("HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\ngone"));
    Seed("qor_url", "http", Text("HTTP://host:81/a/b.html?q=1#f"));
    Seed("qor_url", "relative", Text("..\\images\\a.gif"));
    Seed("qor_http_date", "rfc1123", Text("Sun, 06 Nov 1994 08:49:37 GMT"));
    Seed("qor_http_date", "rfc850", Text("Sunday, 06-Nov-94 08:49:37 GMT"));
    Seed("qor_http_date", "asctime", Text("Sun Nov  6 08:49:37 1994"));
    {
        QORAPI::WriteBuffer index;
        index.AppendLong(1);
        index.AppendLong(2);
        const auto record = [&index](uint32_t id, const std::string& key, const std::string& name) {
            index.AppendLong(id);
            index.AppendByte(0);
            index.AppendLong(0);
            index.AppendLong(1700000000);
            index.AppendString(key, 2);
            index.AppendString(name, 2);
            index.AppendString("", 2);
            index.AppendString("\"tag\"", 2);
        };
        record(1, "h/a.gif", "000001.gif");
        record(2, "h/b", "../../outside.txt");
        Seed("qor_http_cachemap", "two-records",
             Bytes(index.data(), index.data() + index.length()));
    }
    // Directory replies: a typed multi-entity message with a directory and a service (name,
    // address, display name, one data object), a split part, a status, and a single entity.
    Seed("qor_dir_reply", "multi-typed",
         Bytes{0,   5, 2,    0,    3,   0, 0, 0,   0x80, 0x33, 0x08, 0x02, 0x06, 2, 0,
               'D', 1, 0,    'A',  0,   1, 0, 'A', 0,    0,    0,    'S',  1,    0, 'F',
               0,   6, 0x6C, 0xFC, 127, 0, 0, 1,   1,    0,    'F',  0,    1,    0, 0});
    Seed("qor_dir_reply", "multi-part",
         Bytes{0, 5, 2, 0, 3, 0, 0, 0, 0x01, 0x02, 0, 0, 0x02, 1, 0, 1, 0, 'S', 0});
    Seed("qor_dir_reply", "status", Bytes{0, 5, 2, 0, 3, 0, 0x50, 0xFB});
    Seed("qor_dir_reply", "single", Bytes{1,   5, 2, 0,   2, 0, 0, 0,  0x10, 0, 0, 0x06,
                                          'S', 1, 0, 'P', 0, 6, 0, 80, 127,  0, 0, 1});
    // Ping replies: a TCP reply with every information text, and a datagram with its nonce.
    Seed("qor_ping_reply", "extended",
         Bytes{0, 3, 1,   6, 1, 2, 3, 4, 1, 0,   'a', 1, 0, 'b', 7, 0, 0,  0,
               1, 0, 'c', 9, 0, 0, 0, 1, 0, 'd', 1,   1, 0, 'e', 1, 0, 'f'});
    Seed("qor_ping_reply", "datagram", Bytes{1, 4, 3, 2, 1, 3, 1, 6, 4, 3, 2, 1, 0});
    // Routing: the register example's two replies to a waiting register; a status reply to a
    // leave behind a read; a peer chat notification; a truncated join reply; a derived message.
    Seed("qor_routing_message", "register",
         Bytes{0x08, 16, 3,    7, 0x33, 0, 0, 2, 1, 2, 0, 'a', 0, 'b', 0, 0x78, 0, 0, 0, 18,
               3,    7,  0x17, 0, 0,    1, 0, 2, 1, 2, 0, 'a', 0, 'b', 0, 4,    0, 0, 0});
    Seed("qor_routing_message", "status-chat",
         Bytes{0x03, 5, 3, 7, 66, 0, 0, 13, 3, 7, 47, 2, 1, 0, 0, 1, 0, 'h', 0, 1, 0, 7, 0});
    Seed("qor_routing_message", "short-and-derived",
         Bytes{0x04, 5, 3, 7, 41, 0xF3, 0xF6, 6, 3, 9, 5, 0xAA, 0xBB, 0xCC, 2, 3, 7});
    Seed("qor_routing_exdata", "entries", Bytes{3, 5, 3, 1, 2, 3, 1, 2, 9, 9, 1, 4, 42, 0, 0, 0});
    // The model: a registration, a room, an arrival who joins and leaves it and the server; with
    // clients leaving with their last group, and a chat line.
    Seed("qor_routing_model", "register-room-arrival",
         Bytes{0x01, 15, 3,   7, 51,  0,   0, 5,  0, 1, 0,  'M', 0, 0, 0, 0,  0,  19, 3, 7,
               32,   1,  0,   1, 0,   'L', 0, 50, 0, 0, 0,  0,   0, 0, 0, 0,  13, 3,  7, 8,
               7,    0,  1,   0, 'K', 0,   0, 0,  0, 0, 13, 3,   7, 7, 1, 1,  0,  7,  0, 0,
               1,    0,  'K', 0, 7,   3,   7, 9,  1, 0, 7,  0,   5, 3, 7, 10, 7,  0});
    Seed("qor_routing_model", "last-group-and-chat",
         Bytes{0x81, 15, 3, 7, 51, 0,   0, 5,  0,   1, 0,  'M', 0, 0,  0, 0,  0,  19, 3, 7,
               32,   1,  0, 1, 0,  'L', 0, 50, 0,   0, 0,  0,   0, 0,  0, 0,  13, 3,  7, 7,
               1,    1,  0, 7, 0,  0,   1, 0,  'K', 0, 13, 3,   7, 47, 7, 0,  4,  0,  1, 0,
               'h',  0,  0, 0, 7,  3,   7, 9,  1,   0, 7,  0,   5, 3,  7, 33, 1,  0});
    // Ignore files: two names, a surrogate pair, a name without its end and an odd last byte.
    Seed("qor_routing_ignorefile", "two-names",
         Bytes{'K', 0, 'o', 0, 'r', 0, 0, 0, 'V', 0, 'e', 0, 'l', 0, 0, 0});
    Seed("qor_routing_ignorefile", "surrogates-and-tail",
         Bytes{'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0, 0, 'Z', 0, 'q'});
    // Chat lines (settings byte, then UTF-16 little-endian): a whisper to a prefix, a timed
    // server mute with a reason, a quoted name, and an emote.
    const auto ChatLine = [](uint8_t settings, const std::string& line) {
        Bytes out{settings};
        for (const char c : line) {
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(0);
        }
        return out;
    };
    Seed("qor_chat_command", "whisper-prefix", ChatLine(3, "/w bon hi there"));
    Seed("qor_chat_command", "server-mute", ChatLine(1, "/smute bob 10m spamming"));
    Seed("qor_chat_command", "quoted-name", ChatLine(1, "/w \"bob smith\" hi"));
    Seed("qor_chat_command", "colon-emote", ChatLine(4, ":waves"));
    // Firewall answers: reached with an address, and refused without one.
    Seed("qor_firewall_answer", "reached", Bytes{1, 5, 3, 0, 2, 0, 0, 0, 1, 0, 0, 127});
    Seed("qor_firewall_answer", "refused", Bytes{0, 5, 3, 0, 2, 0, 0xFF, 0xFF});
    // FTP reply lines (byte 0) and locations (byte 1).
    const std::string line(1, '\0');
    const std::string location(1, '\1');
    Seed("online_ftp_replies", "pasv", Text(line + "227 Entering Passive Mode (127,0,0,1,4,1)"));
    Seed("online_ftp_replies", "multi-line", Text(line + "220-first line of the greeting"));
    Seed("online_ftp_replies", "location",
         Text(location + "ftp://bob:secret@127.0.0.1:2121/pub/files/a.zip"));
    // Two version texts (byte 0) and a patch entity (byte 1): name, display name, data objects.
    Seed("online_version_patch", "versions", Text(line + "1.10.2\n1.9"));
    static const char kPatch[] = "\1"
                                 "1.0~1.2\nThe patch\n_cs\0\4abcd_ps\0\3xyz";
    Seed("online_version_patch", "patch", Text(std::string(kPatch, sizeof(kPatch) - 1)));
    // Replies of the patch list (0), the status report (1), an edit (2, 3) and a contest call (4).
    Seed("online_ops_replies", "patch-list",
         Bytes{0, 5, 14, 0, 0xEC, 3, 18, 0, 0, 0, 0, 0, 0x80, 0, 0});
    Seed("online_ops_replies", "status-report",
         Bytes{1, 5, 14, 0, 0xEC, 3, 20, 0, 0, 0, 0, 0, 0x80});
    Seed("online_ops_replies", "edit", Bytes{2, 5, 14, 0, 0xEC, 3, 16, 0, 0xF2, 0xF4, 0, 0, 0x80});
    Seed("online_ops_replies", "contest", Bytes{4, 3, 4, 2, 0xFB, 0xFF, 1, 2, 3});
    // Signed blocks, each header, body and a short stand-in signature: a first-generation
    // certificate with a key too short to read, a second-generation one of a nickname section,
    // and a key block of one (unreadable) key.
    Seed("qor_signed_block", "first", Bytes{0, 7, 0, 1, 0, 0, 0, 9, 0, 0, 0,    42, 0,
                                            0, 0, 5, 0, 0, 0, 3, 0, 2, 0, 0x30, 0,  0xAA});
    Seed("qor_signed_block", "second", Bytes{1, 7, 0, 1, 0, 0, 0,   9, 0, 0, 0,   1, 0,
                                             2, 0, 8, 0, 1, 0, 'k', 0, 1, 0, 'n', 0, 0xAA});
    Seed("qor_signed_block", "key-block",
         Bytes{2, 7, 0, 1, 0, 0, 0, 9, 0, 0, 0, 11, 0, 1, 0, 2, 0, 0x30, 0, 0xAA});
    // Login replies: a refused public key reply, a challenge too short to decrypt, and a
    // refused login reply with an error text and a note.
    // The handshake: a challenge 1 for the client, a request and a challenge 2 for the server,
    // a refusal; sessions' messages; database proxy replies in one and in two parts.
    Seed("qor_peer_auth", "challenge1",
         Bytes{0, 203, 0, 0, 0, 51, 0, 0, 0, 4, 0, 1, 2, 3, 4, 3, 0, 1, 2, 3});
    Seed("qor_peer_auth", "refusal",
         Bytes{0, 203, 0, 0, 0, 53, 0, 0, 0, 0xED, 0xFF, 1, 0, 2, 0, 'n', 'o'});
    Seed("qor_peer_auth", "request",
         Bytes{1, 203, 0, 0, 0, 50, 0, 0, 0, 1, 1, 1, 0, 4, 0, 1, 0, 0, 0});
    Seed("qor_peer_auth", "challenge2", Bytes{2, 203, 0, 0, 0, 52, 0, 0, 0, 2, 0, 9, 9});
    {
        const uint8_t sessionKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const QORAPI::Blowfish session(sessionKey, 8);
        Bytes cached = {1, 12, 0x34, 0x12};
        const Bytes sealed = BufferBytes(session.Encrypt("\x01\x00plain", 7));
        cached.insert(cached.end(), sealed.begin(), sealed.end());
        Seed("qor_session_decrypt", "cached", cached);
        Bytes plain = {0, 6};
        const Bytes sealed2 = BufferBytes(session.Encrypt("plain", 5));
        plain.insert(plain.end(), sealed2.begin(), sealed2.end());
        Seed("qor_session_decrypt", "marker-6", plain);
        Seed("qor_session_decrypt", "expiry-notice", Bytes{1, 1, 0, 0, 0, 15, 0, 0, 0, 0, 0});
    }
    Seed("qor_dbproxy_reply", "one-part",
         Bytes{22, 0,    5, 14, 0,   0xEC, 3,   2, 0, 0xF2, 0xF4, 0,
               0,  0x80, 3, 0,  '1', '.',  '2', 0, 0, 0,    0,    0});
    Seed("qor_dbproxy_reply", "two-parts",
         Bytes{14, 0, 5,  14, 0,    0xEC, 3, 2, 0,    0,    0, 0, 0,    0,   3, 0, 15,
               0,  5, 14, 0,  0xEC, 3,    2, 0, 0xF2, 0xF4, 0, 0, 0x80, '1', 0, 0});
    // Profile blocks: newsletters with flags, a custom action and the birth date; an unknown record
    // between them; and a get-account reply carrying one.
    Seed("qor_profile_block", "three-records",
         Bytes{3, 0, 1, 0, 3, 0, 1, 0, 1, 2, 0, 4, 0, 7, 0, 'x', 'y', 3, 0, 4, 0, 12, 31, 0xCF, 7});
    Seed("qor_profile_block", "unknown-record",
         Bytes{2, 0, 9, 0, 2, 0, 0xAA, 0xBB, 1, 0, 2, 0, 5, 0});
    Seed("qor_profile_block", "account-reply",
         Bytes{5, 14, 0, 0xEA, 3, 7, 0, 0, 0, 0, 0, 0x80, 1, 'a', 1, 0, 3, 0, 4, 0, 1, 2, 3, 0});
    Seed("qor_login_reply", "pubkey-refused", Bytes{0, 5, 12, 0, 2, 0, 0x24, 0xFA});
    Seed("qor_login_reply", "challenge", Bytes{1, 5, 12, 0, 4, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    Seed("qor_login_reply", "refused", Bytes{1, 5, 12, 0, 6, 0, 0x1D, 0xFA, 1, 2, 0, 'n', 'o',
                                             1, 7, 8,  0, 1, 0, 0,    0,    0, 0, 0, 0});
    // Login secret files: two whole entries and a cut one, and an empty list.
    Seed("qor_login_secrets", "two-and-a-cut",
         Bytes{3, 5, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 9, 9});
    Seed("qor_login_secrets", "empty", Bytes{0});
}

// Lobby formats: a line-break byte, then the format and its arguments, NUL-separated.
void LobbyFormatSeeds()
{
    const auto seed = [](const std::string& name, const uint8_t flags, const std::string& text) {
        Bytes bytes{flags};
        bytes.insert(bytes.end(), text.begin(), text.end());
        Seed("lobby_format", name, bytes);
    };
    seed("hello", 0, std::string("Hello <s1>!\0Bob", 15));
    seed("chat", 1, std::string("<c1><s1>: <c2><s2>\0Bob\0hi there", 31));
    seed("tags", 1, "<f1>a<<b<n><l1> <l1><x9>tail<s");
    seed("lines", 0, "one\r\ntwo\rthree\nfour");
}

// HTML pages: the GUI fixtures' pages, and a few short forms of the parser's corners.
void HTMLParserSeeds()
{
    for (const VHGUIFixtures::Fixture& f : VHGUIFixtures::DecoderFixtures())
        if (f.mName.size() > 4 && f.mName.compare(f.mName.size() - 4, 4, ".htm") == 0)
            Seed("html_parser", f.mName, f.mBytes);
    const auto seed = [](const std::string& name, const std::string& text) {
        Seed("html_parser", name, Bytes(text.begin(), text.end()));
    };
    seed("references", "&#-65;&#99999999999;&AGRAVE;&nosuch;AT&T and more &copy");
    seed("unclosed", "<script>x</script ><!-- never <table border");
    seed("lists", "<ol type=I start=3998><li><li><ul><li></ul></ol><li>");
}

// Local pages of the HTML subset parser: every tag it knows, entities, preformatted tabs, unmatched
// end tags and a NUL byte.
void GUIHTMLSubsetSeeds()
{
    const auto seed = [](const std::string& name, const std::string& text) {
        Seed("gui_html_subset", name, Bytes(text.begin(), text.end()));
    };
    seed("tags", "<BODY><H3 ALIGN=center>T</H3><P>a <B>b</B> <I>c<U>d</U></I> <STRONG>e</STRONG>"
                 "<EM>f</EM><BR><A NAME=x>n</A><A HREF=\"y\"> link</A><LI>one<CODE>c</CODE>"
                 "<IMG SRC=\"p.png\"/></BODY>");
    seed("pre", "<PRE>ab\tc\n\t\td</PRE><PRE>\n");
    seed("entities", "<BODY>&amp;&AMP;&#65;&#0;&#256;&bogus;&abcdefghijklmnopqrstuvwxyz&lt;&nbsp;");
    seed("unmatched", "</H1></PRE></CODE></B></I></U></A></BODY>x<H6><H6><H6>");
    seed("unclosed", "<BODY><A HREF=\"never closed");
    seed("nul", std::string("<BODY>a\0b<\0>", 11));
}

// Pages through display: the GUI fixtures' pages and deep or wide tables.
void HTMLDisplaySeeds()
{
    for (const VHGUIFixtures::Fixture& f : VHGUIFixtures::DecoderFixtures())
        if (f.mName.size() > 4 && f.mName.compare(f.mName.size() - 4, 4, ".htm") == 0)
            Seed("html_display", f.mName, f.mBytes);
    const auto seed = [](const std::string& name, const std::string& text) {
        Seed("html_display", name, Bytes(text.begin(), text.end()));
    };
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<table border=1><tr><td>";
    seed("deep-tables", deep + "x");
    seed("spans", "<table><tr><td colspan=99999 rowspan=99999>a<td>b</table>");
    seed("form", "<input type=text size=5><select><option>a<option>b</select><input type=submit>");
}

// Text-to-HTML: a flags byte, a template, a zero and the content.
void HTMLFromTextSeeds()
{
    const auto seed = [](const std::string& name, const std::string& text) {
        Seed("html_from_text", name, Bytes(text.begin(), text.end()));
    };
    seed("motd", std::string("\x0e<body>%1%<br><br>%2%</body>\0#see www.a.example. and "
                             "mailto:x@y\r\nnext http://b.example/c, done",
                             94));
    seed("percent", std::string("\x00a%%b%1%%x%%9\0text", 18));
    seed("html", std::string("\x04%1%\0<b>bold</b> www.c.example", 30));
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vh_fuzz_seeds <folder>\n");
        return 2;
    }
    gOut = argv[1];
    CodecSeeds();
    EffectSeeds();
    ArchiveSeeds();
    ChunkSeeds();
    StringSeeds();
    DatabaseSeeds();
    ModSeeds();
    ScriptSeeds();
    NativeModuleSeeds();
    PlatformSeeds();
    NetworkSeeds();
    HolePunchSeeds();
    UnitScriptSeeds();
    TeamSeeds();
    ChatLogSeeds();
    GameOptionsSeeds();
    EnvironmentSeeds();
    CivilizationSeeds();
    GameMessageSeeds();
    LobbyFormatSeeds();
    HTMLParserSeeds();
    HTMLDisplaySeeds();
    GUIHTMLSubsetSeeds();
    HTMLFromTextSeeds();
    GameMessageExecuteSeeds();
    HerdSeeds();
    ComputerPlayerBlockSeeds();
    MilitaryBlockSeeds();
    PlayerSeeds();
    AttackGoalSeeds();
    TransportGoalSeeds();
    TargaSeeds();
    TextureSeeds();
    ModelSeeds();
    OpenFormatSeeds();
    SavedGameSeeds();
    SavedTestGameSeeds();
    GroupSeeds();
    CheatSeeds();
    RandomMapScriptSeeds();
    OnlineClientSeeds();
    LobbyGameSeeds();
    GUIDecoderSeeds();
    LayoutSeeds();
    LobbyPreferencesSeeds();
    LobbyNetworkSeeds();
    ReportTargetSeeds();
    CalamitySeeds();
    ContagionSeeds();
    ReplaySeeds();
    SessionHostSeeds();
    TechTreeFileSeeds();
    CalamityTableSeeds();
    MapChunkSeeds();
    InterfaceTableSeeds();
    SoundSeeds();
    MusicSeeds();
    MovieSeeds();
    FontSeeds();
    TextureVariantSeeds();
    MoviePlaySeeds();
    MusicPlaySeeds();
    OlderEffectSeeds();
    ScenarioRecordSeeds();
    ElevationMapSeeds();
    EventSeeds();
    CampaignSeeds();
    CryptSeeds();
    return gFailed ? 1 : 0;
}
