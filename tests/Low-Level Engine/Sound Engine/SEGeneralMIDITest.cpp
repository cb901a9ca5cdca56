// The built-in general-MIDI bank as FluidSynth reads it, the loader's choice of instrument
// collection, and the fallback from a bank the collection lacks to bank 0.
#include <fluidsynth.h>

#include <fstream>
#include <set>
#include <tuple>

#include "Music Player/DMTestMusic.h"
#include "VHDbDataRoot.h"
#include "VHGMBank.h"

namespace {

// Read by the last test of the file alone, which stops with a hint at the setup script when the
// bank is not there.
constexpr const char* kDebianBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Copies by length because the bank is binary: a zero byte would end a copy made from the pointer
// alone.
std::string BuiltIn()
{
    std::size_t size = 0;
    const void* const bank = SEGeneralMIDISet(&size);
    return std::string(static_cast<const char*>(bank), size);
}

// A file that cannot be opened gives an empty string, so callers check the size first.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A FluidSynth synthesizer on a bank written to a file.
class Synth
{
public:
    // FluidSynth loads a bank by path, so the bytes go to a file first. The settings are filled
    // before the synthesizer is made from them. Reverb and chorus are off, so Peak measures the
    // voices alone. A failed load leaves FLUID_FAILED in mFont, which the caller has to check.
    explicit Synth(const std::string& bank)
    {
        mFolder.Write("bank.sf2", bank);
        mSettings = new_fluid_settings();
        fluid_settings_setnum(mSettings, "synth.sample-rate", 48000.0);
        fluid_settings_setint(mSettings, "synth.reverb.active", 0);
        fluid_settings_setint(mSettings, "synth.chorus.active", 0);
        mSynth = new_fluid_synth(mSettings);
        mFont = fluid_synth_sfload(mSynth, (mFolder.mNative + "/bank.sf2").c_str(), 0);
    }
    ~Synth()
    {
        // The synthesizer uses the settings, so it goes before them.
        delete_fluid_synth(mSynth);
        delete_fluid_settings(mSettings);
    }
    // Bank, program and name of every preset.
    std::set<std::tuple<int, int, std::string>> Presets() const
    {
        std::set<std::tuple<int, int, std::string>> presets;
        // Needs a bank that loaded: for an unknown id FluidSynth returns null, and the iteration
        // below would use it.
        fluid_sfont_t* const font = fluid_synth_get_sfont_by_id(mSynth, mFont);
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* const preset = fluid_sfont_iteration_next(font))
            presets.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset),
                            fluid_preset_get_name(preset)});
        return presets;
    }
    // The loudest sample of half a second of a key of the preset.
    float Peak(const int bank, const int program, const int key)
    {
        // Ends the notes of an earlier call, so one call's sound does not leak into the next one's
        // peak.
        fluid_synth_system_reset(mSynth);
        fluid_synth_set_channel_type(mSynth, 0,
                                     bank == 128 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        // A missing preset gives -1, below the 0 of a silent one, so it fails a loudness test and
        // can be told from silence.
        if (fluid_synth_program_select(mSynth, 0, mFont, bank, program) != FLUID_OK)
            return -1.0f;
        fluid_synth_noteon(mSynth, 0, key, 110);
        // 24000 frames are half a second at 48000 Hz. Left is written from offset 0 and right from
        // offset 1, both in steps of 2, so the two channels interleave in one buffer.
        std::vector<float> out(2 * 24000);
        fluid_synth_write_float(mSynth, 24000, out.data(), 0, 2, out.data(), 1, 2);
        float peak = 0.0f;
        for (const float v : out)
            peak = std::max(peak, std::fabs(v));
        return peak;
    }

    // Destroyed after the destructor's body has run, so the bank file exists for as long as the
    // synthesizer does.
    VHDbDataRoot::Folder mFolder;
    fluid_settings_t* mSettings;
    fluid_synth_t* mSynth;
    int mFont;
};

TEST(SEGeneralMIDITest, FluidSynthFindsTheSixPresetsOfTheBuiltInBank)
{
    const std::string bank = BuiltIn();
    // The header checks read bytes 0 to 11: four of "RIFF", four of length, four of form type.
    ASSERT_GT(bank.size(), 12u);
    EXPECT_EQ(bank.substr(0, 4), "RIFF");
    EXPECT_EQ(bank.substr(8, 4), "sfbk");
    EXPECT_NE(bank.find("sm24"), std::string::npos) << "the 24-bit extension chunk";
    Synth synth(bank);
    ASSERT_NE(synth.mFont, FLUID_FAILED);
    const std::set<std::tuple<int, int, std::string>> expected = {
        {0, 11, "Vibraphone"}, {0, 46, "Harp"}, {8, 48, "Orchestra"},
        {0, 52, "Choir Aahs"}, {0, 68, "Oboe"}, {128, 0, "Standard"}};
    EXPECT_EQ(synth.Presets(), expected);
    // The melodic presets are tried on key 60. The percussion preset uses 60 + 20 = 80, because
    // key 60 has no sound there.
    for (const auto& [bankNumber, program, name] : expected)
        EXPECT_GT(synth.Peak(bankNumber, program, 60 + (bankNumber == 128 ? 20 : 0)), 0.01f)
            << name;
}

TEST(SEGeneralMIDITest, ThePercussionSetsTriangleSoundsOnKeys80And81Only)
{
    Synth synth(BuiltIn());
    // The keys on either side of the triangle's two, and key 36 far below them, must stay silent.
    struct Case
    {
        int key;
        bool sounds;
    } cases[] = {{79, false}, {80, true}, {81, true}, {82, false}, {36, false}};
    for (const Case& c : cases)
        EXPECT_EQ(synth.Peak(128, 0, c.key) > 0.01f, c.sounds) << c.key;
}

class SEGeneralMIDICollectionTest : public DMTestMusic
{};

TEST_F(SEGeneralMIDICollectionTest, ABankWithoutBank8PlaysProgram48FromBank0)
{
    using VHGMBank::Voice;
    // The segment asks for program 48 of bank 8, which neither bank has. The first has program 48
    // in bank 0 and must sound; the second has just program 46 and must stay silent.
    struct Case
    {
        std::vector<VHGMBank::Preset> presets;
        bool sounds;
    } cases[] = {{{{"Strings", 0, 48, Voice::Strings}}, true},
                 {{{"Harp", 0, 46, Voice::Harp}}, false}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bank = VHGMBank::Build(c.presets);
        mFiles["gm.dls"] = std::string(bank.begin(), bank.end());
        VHDataRootMusic::Segment orchestra;
        orchestra.mLength = VHDataRootMusic::kBarTicks;
        orchestra.mBand = {"", {{2, 48, 8, 100, 64}}};
        orchestra.mNotes = {{0, 768, 2, 60, 100}};
        mFiles["orchestra.sgt"] = VHDataRootMusic::SegmentFile(orchestra);
        // Loader, performance and output are dropped, so the second case neither plays with the
        // first one's bank nor measures its samples.
        mLoader.reset();
        mPerformance.reset();
        mOut.clear();
        ASSERT_TRUE(Performance().PlaySegment(Segment("orchestra.sgt"), kDMTimingNow));
        Render(kDMTestRate / 2);
        EXPECT_EQ(Peak(0, kDMTestRate / 2) > 0.01f, c.sounds) << c.sounds;
    }
}

TEST_F(SEGeneralMIDICollectionTest, AFolderBankComesFirstAndADLSCollectionIsRefused)
{
    const std::string debian = ReadFile(kDebianBank);
    ASSERT_GT(debian.size(), 12u) << kDebianBank << " (scripts/setup installs timgm6mb-soundfont)";
    // A file in the music folder and the collection the loader must then give. A sound font is
    // served as it is; no file, a DLS header or plain text leads to the built-in bank. The DLS
    // header is given with its length of 12 because it contains zero bytes.
    struct Case
    {
        std::string file; // "" none
        std::string served;
    } cases[] = {{debian, debian},
                 {"", BuiltIn()},
                 {std::string("RIFF\x04\0\0\0DLS ", 12), BuiltIn()},
                 {"not a bank at all", BuiltIn()}};
    for (const Case& c : cases) {
        // Clears the file of the previous case, so the empty string really means that no file is
        // there.
        mFiles.erase("gm.dls");
        if (!c.file.empty())
            mFiles["gm.dls"] = c.file;
        // A new loader for each case, so that no collection fetched for an earlier one can be
        // returned.
        mLoader.reset();
        const std::shared_ptr<const DMCollection> collection = Loader().GetCollection("gm.dls");
        ASSERT_NE(collection, nullptr);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both banks in full on a
        // failure.
        EXPECT_TRUE(std::string(collection->mBytes.begin(), collection->mBytes.end()) == c.served)
            << c.file.substr(0, 12);
    }
    // The folder's bank plays the segment.
    mFiles["gm.dls"] = debian;
    mLoader.reset();
    ASSERT_TRUE(Performance().PlaySegment(Segment(VHDataRootMusic::kSegment), kDMTimingNow));
    Render(kDMTestRate);
    EXPECT_GT(Peak(0, kDMTestRate), 0.01f);
}

} // namespace
