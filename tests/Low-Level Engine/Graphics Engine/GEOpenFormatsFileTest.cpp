/*
 * Checks how lookups of engine models and textures pick up glTF and PNG replacements lying beside
 * the engine's files. Tests write files into a temporary data folder, ask for the engine's name
 * through the search path or a manager, and look at the returned file, the loaded object and the
 * messages on standard error. The model's stored name or the file's bytes tell which source was
 * used. A replacement that fails is reported and the engine's file takes its place; without one
 * the lookup finds nothing. The file returned through the pointer argument belongs to the caller,
 * who deletes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "FSTestFolder.h"
#include "GEModel.h"
#include "GEMemoryRasterizer.h"
#include "GEModelManager.h"
#include "GEOpenFormatsFile.h"
#include "GETargaFile.h"
#include "GETestModels.h"
#include "GETextureManager.h"
#include "GETestFiles.h"
#include "VHOpenFormatFiles.h"

using VHDemoRoot::GltfBuilder;

namespace {

// Turns text into the byte vector that WriteNative takes and that ReadAll results are compared
// with; zero bytes inside the string are kept.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The mesh node named name in a scene of its own.
std::string CubeDocument(GltfBuilder& builder, const std::string& name,
                         const GltfBuilder::BufferForm form, const std::string& uri = "")
{
    // The builder collects the cube's data in mBuffer while it makes the primitive. For the binary
    // and external forms the caller has to store that buffer itself, so the builder must outlive
    // this call.
    const std::string primitive = builder.CubePrimitive(0);
    return builder.Json("\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"" + name +
                            "\",\"mesh\":0}],\"meshes\":[{\"primitives\":[" + primitive + "]}]",
                        form, uri);
}

// A PNG of three channels with the same value in every byte, so that images of different frames
// can be told apart by value.
std::string Rgb(const int width, const int height, const uint8_t value)
{
    return VHDemoRoot::Png(width, height, 3,
                           std::vector<uint8_t>(static_cast<size_t>(width * height * 3), value));
}

// Everything the file holds from its start.
std::vector<uint8_t> ReadAll(FSFileSpec& file)
{
    // Lookups may hand back a file that is already open, so it is opened only when needed.
    if (!file.GetIsOpen())
        file.Open(kfsaRead);
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<uint8_t> bytes(length);
    unsigned long count = 0;
    // An open file may stand anywhere; without going back to the start the read could miss leading
    // bytes.
    file.SetPosition(0, 0, false);
    // An empty file gives an empty vector without a read.
    if (length != 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

// A data folder "Data\Models" on a search path over the test folder, with a model manager.
class GEOpenFormatsFileTest : public ::testing::Test
{
protected:
    // The folder joins the search path before any test writes into it, so the files are found by
    // lookups made later. The manager is built on the path and therefore comes last.
    GEOpenFormatsFileTest()
    {
        mFolder.MakeFolder("Data/Models");
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        mManager = new GEModelManager(mPath);
    }
    ~GEOpenFormatsFileTest() override
    {
        // The manager was given the path, so it goes before the path's reference is released.
        delete mManager;
        mPath->Dereference();
    }

    // Names are relative to the test folder and use forward slashes, while the lookups ask for the
    // same files with backslashes.
    void Write(const std::string& name, const std::string& bytes) const
    {
        mFolder.WriteNative(name, Bytes(bytes));
    }
    // The bytes of a saved unit box. The name is stored inside the model, so a test that loads the
    // file can recognise it by mName whatever the file is called.
    std::string EngineModel(const char* name) const
    {
        GEModel* const model = GEMakeBox(name, GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
        auto file = GENewWriteFile();
        model->Save(*file);
        model->Dereference();
        const std::vector<unsigned char> bytes = GEBytesOf(*file);
        return std::string(bytes.begin(), bytes.end());
    }
    // Takes the name without an extension. The frame map is new for each call, so no frames are
    // shared between two loads.
    GEModel* Load(const char* name)
    {
        GEModel::SharedFrameMap shared;
        return mManager->LoadModel(UString(name), shared);
    }

    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    GEModelManager* mManager = nullptr;
};

TEST_F(GEOpenFormatsFileTest, TheBinaryModelComesFirstAndIsNamedAfterTheEngineFile)
{
    GltfBuilder glb;
    // All three candidates exist and each holds a model with a different name, so the name that is
    // loaded shows which one won.
    Write("Data/Models/tree.glb",
          VHDemoRoot::Glb(CubeDocument(glb, "binary", GltfBuilder::kBinaryChunk), glb.mBuffer));
    GltfBuilder text;
    Write("Data/Models/tree.gltf", CubeDocument(text, "text", GltfBuilder::kDataUri));
    Write("Data/Models/tree.cem", EngineModel("engine"));
    FSFileSpec* file = nullptr;
    ASSERT_EQ(GEFindModelFile(mPath, UString("Data\\Models\\tree.cem"), file), keseOK);
    ASSERT_NE(file, nullptr);
    // The contents come from tree.glb, but the file carries the engine's name, so callers need not
    // know of the replacement.
    EXPECT_STREQ(file->GetFile().GetText(), "tree.cem");
    EXPECT_TRUE(file->GetIsOpen());
    delete file;
    GEModel* const model = Load("Data\\Models\\tree");
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "binary");

    // Without replacements the engine file is found as a plain search finds it.
    Write("Data/Models/rock.cem", EngineModel("rock"));
    FSFileSpec* plain = nullptr;
    EXPECT_EQ(GEFindModelFile(mPath, UString("Data\\Models\\rock.cem"), plain), keseOK);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetFile().GetText(), "rock.cem");
    delete plain;
    FSFileSpec* none = nullptr;
    // A name with neither an engine file nor a replacement gives keseNotFound and leaves the
    // pointer null.
    EXPECT_EQ(GEFindModelFile(mPath, UString("Data\\Models\\none.cem"), none), keseNotFound);
    EXPECT_EQ(none, nullptr);
}

// A broken replacement is reported once on the debug output (standard error) and in the log; the
// program goes on with the engine's own file (the text glTF is not tried), so the game sees what
// it sees without the replacement. Asked for again, it is not reported again; without an engine
// file there is no model.
TEST_F(GEOpenFormatsFileTest, ABrokenReplacementIsReportedOnceAndTheEngineFileIsLoaded)
{
    Write("Data/Models/tree.glb", "hello");
    GltfBuilder text;
    Write("Data/Models/tree.gltf", CubeDocument(text, "text", GltfBuilder::kDataUri));
    Write("Data/Models/tree.cem", EngineModel("engine"));
    // The log goes to a temporary file that can be rewound and read back. The sink is cleared
    // before this file is closed, since later reports would otherwise go to a closed stream.
    std::FILE* const log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    ESSetLogSink(log);
    testing::internal::CaptureStderr();
    GEModel* const model = Load("Data\\Models\\tree");
    const std::string errors = testing::internal::GetCapturedStderr();
    ESClearLogSink();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "engine");
    // Reporting the failure must not leave the program in the state of a running verification.
    EXPECT_FALSE(ESInVerify());

    const std::string text1 = "Data\\Models\\tree.glb: not a glTF 2.0 file";
    std::rewind(log);
    std::string logged;
    for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log))
        logged += static_cast<char>(c);
    std::fclose(log);
    // Counts the places where the message starts; the search goes on one character after each hit.
    const auto lines = [&text1](const std::string& output) {
        int count = 0;
        for (size_t at = output.find(text1); at != std::string::npos;
             at = output.find(text1, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(lines(logged), 1) << logged;
    EXPECT_NE(logged.find(" : Verification failure (" + text1 +
                          "; the engine's own file is tried instead)\n"),
              std::string::npos)
        << logged;
    // The debug output of this platform is standard error: the line is written there once.
    EXPECT_EQ(lines(errors), 1) << errors;

    FSFileSpec* file = nullptr;
    testing::internal::CaptureStderr();
    // This lookup goes by the path alone, without the manager, and still stays silent: the memory
    // of reported files does not depend on the manager.
    EXPECT_EQ(GEFindModelFile(mPath, UString("Data\\Models\\tree.cem"), file), keseOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(file, nullptr);
    // The fallback is the engine file byte for byte, with nothing converted.
    EXPECT_EQ(ReadAll(*file), Bytes(EngineModel("engine")));
    delete file;

    Write("Data/Models/bush.glb", "hello");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load("Data\\Models\\bush"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bush.glb: not a glTF 2.0 file"),
              std::string::npos);
}

// A replacement that converts but that the model reader refuses (a polygon count of 0 from the
// engine's extension) leaves the engine's own model in its place too, reported once.
TEST_F(GEOpenFormatsFileTest, AConvertedReplacementTheReaderRefusesLeavesTheEngineFile)
{
    GltfBuilder builder;
    Write("Data/Models/tree.gltf",
          builder.Json(builder.CubeScene("{\"name\":\"cube\",\"mesh\":0,\"extensions\":{"
                                         "\"VH_model\":{\"polygonCount\":0}}}"),
                       GltfBuilder::kDataUri));
    Write("Data/Models/tree.cem", EngineModel("engine"));
    testing::internal::CaptureStderr();
    GEModel* const model = Load("Data\\Models\\tree");
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->mName.GetText(), "engine");
    // The message differs from that of a failed conversion: here the glTF itself was converted,
    // and the result was refused afterwards.
    EXPECT_NE(errors.find("Verification failure (Data\\Models\\tree.gltf: the converted model "
                          "cannot be read; the engine's own file is tried instead)"),
              std::string::npos)
        << errors;
}

// A document whose model leaves nodes with a mesh out loads, and the nodes are named once.
TEST_F(GEOpenFormatsFileTest, MeshNodesTheModelLeavesOutAreNamedOnce)
{
    GltfBuilder builder;
    const std::string primitive = builder.CubePrimitive(0);
    // Scene 0 holds the model "cube"; its tag's child "lost" and node 3 of another scene have
    // meshes that no model takes.
    Write("Data/Models/cube.gltf",
          builder.Json("\"scene\":0,\"scenes\":[{\"nodes\":[0]},{\"nodes\":[3]}],\"nodes\":["
                       "{\"name\":\"cube\",\"mesh\":0,\"children\":[1]},"
                       "{\"name\":\"tag\",\"children\":[2]},{\"name\":\"lost\",\"mesh\":0},"
                       "{\"mesh\":0}],\"meshes\":[{\"primitives\":[" +
                           primitive + "]}]",
                       GltfBuilder::kDataUri));
    testing::internal::CaptureStderr();
    GEModel* const model = Load("Data\\Models\\cube");
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(model, nullptr);
    // The node "tag" becomes a tag point of the cube; its child "lost" becomes no part of the
    // model.
    EXPECT_EQ(model->mTagPointCount, 1u);
    // A node without a name is listed by its index in the document.
    const std::string line = "Data\\Models\\cube.gltf: mesh nodes left out: \"lost\", node 3\n";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    FSFileSpec* file = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(GEFindModelFile(mPath, UString("Data\\Models\\cube.cem"), file), keseOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    delete file;
}

TEST_F(GEOpenFormatsFileTest, BufferNamesStayInsideTheModelsFolder)
{
    GltfBuilder builder;
    const std::string good =
        CubeDocument(builder, "cube", GltfBuilder::kExternal, "parts/cube.bin");
    mFolder.MakeFolder("Data/Models/parts");
    Write("Data/Models/parts/cube.bin", builder.mBuffer);
    // This buffer is the right one for the cube, so a refusal below comes from the name and not
    // from the contents.
    Write("Data/secret.bin", builder.mBuffer);
    Write("Data/Models/cube.gltf", good);
    EXPECT_NE(Load("Data\\Models\\cube"), nullptr);

    struct Case
    {
        const char* uri;
        bool read;
    };
    // Names are judged after percent decoding: "parts%2Fcube.bin" is read like "parts/cube.bin",
    // and "%2E%2E/secret.bin" is refused like "../secret.bin". The backslashes are escaped once
    // for C++ and once for JSON, so the decoded name is \Data\secret.bin. The wildcards would
    // match existing files if they reached a file search: "parts/?ube.bin" fits cube.bin.
    const Case cases[] = {
        {"parts/cube.bin", true},          {"parts%2Fcube.bin", true},
        {"../secret.bin", false},          {"parts/../../secret.bin", false},
        {"%2E%2E/secret.bin", false},      {"/etc/passwd", false},
        {"\\\\Data\\\\secret.bin", false}, {"C:secret.bin", false},
        {"file:///etc/passwd", false},     {"*.bin", false},
        {"parts/?ube.bin", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        GltfBuilder again;
        // A broken file is reported once only, so every case gets its own name (u0, u1 and so on)
        // and its message can be captured.
        const std::string name = "u" + std::to_string(n++);
        Write("Data/Models/" + name + ".gltf",
              CubeDocument(again, "cube", GltfBuilder::kExternal, c.uri));
        FSFileSpec* file = nullptr;
        testing::internal::CaptureStderr();
        const ESResult result =
            GEFindModelFile(mPath, UString(("Data\\Models\\" + name + ".cem").c_str()), file);
        const std::string errors = testing::internal::GetCapturedStderr();
        // A refused one has no engine file to fall back on.
        EXPECT_EQ(result, c.read ? keseOK : keseNotFound) << c.uri;
        if (!c.read) {
            EXPECT_NE(errors.find("not found"), std::string::npos) << errors;
        }
        delete file;
    }
}

TEST_F(GEOpenFormatsFileTest, TexturesGatherTheirNumberedFramesUpToTheFirstGap)
{
    // The plain name is frame 0 and "@1" is frame 1. "@2" is absent, so the gathering ends there
    // and "@3" is left out: two frames.
    Write("Data/tree.png", Rgb(2, 2, 1));
    Write("Data/tree@1.png", Rgb(2, 2, 2));
    Write("Data/tree@3.png", Rgb(2, 2, 3));
    // This is no image at all, so the lookup can only succeed by taking the PNG.
    Write("Data/tree.tga", "not read");
    FSFileSpec* file = nullptr;
    bool converted = false;
    ASSERT_EQ(GEFindTextureFile(mPath, UString("Data\\tree.tga"), file, converted), keseOK);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(converted);
    EXPECT_STREQ(file->GetFile().GetText(), "tree.kxt");
    const std::vector<uint8_t> bytes = ReadAll(*file);
    delete file;
    // An ASSERT, because the next line indexes into the bytes.
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(bytes[2], 2); // two frames

    Write("Data/rock.tga", "rock");
    FSFileSpec* plain = nullptr;
    // Starts as true so that the check below proves that the lookup itself sets it to false.
    converted = true;
    ASSERT_EQ(GEFindTextureFile(mPath, UString("Data\\rock.tga"), plain, converted), keseOK);
    EXPECT_FALSE(converted);
    EXPECT_EQ(ReadAll(*plain), Bytes("rock"));
    delete plain;

    // A refused PNG leaves the engine's own image in its place.
    Write("Data/bad.png", "\x89PNG");
    Write("Data/bad.tga", "engine");
    FSFileSpec* bad = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(GEFindTextureFile(mPath, UString("Data\\bad.tga"), bad, converted), keseOK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Data\\bad.png: not a PNG file"),
              std::string::npos);
    EXPECT_FALSE(converted);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(ReadAll(*bad), Bytes("engine"));
    delete bad;
    Write("Data/worse.png", "\x89PNG");
    testing::internal::CaptureStderr();
    // The pointer still holds the address of the file deleted above; the null check below
    // therefore shows that a failed lookup clears it.
    EXPECT_EQ(GEFindTargaFile(mPath, UString("Data\\worse.tga"), bad), keseNotFound);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Data\\worse.png: not a PNG file"),
              std::string::npos);
    EXPECT_EQ(bad, nullptr);
}

TEST_F(GEOpenFormatsFileTest, ATargaReplacementIsTheConvertedImageAlone)
{
    Write("Data/tree.png", Rgb(64, 32, 5));
    // A second frame of another size. A Targa file holds one image, so this frame must neither be
    // added nor disturb the conversion.
    Write("Data/tree@1.png", Rgb(1, 1, 5));
    FSFileSpec* file = nullptr;
    ASSERT_EQ(GEFindTargaFile(mPath, UString("Data\\tree.tga"), file), keseOK);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetFile().GetText(), "tree.tga");
    const std::vector<uint8_t> bytes = ReadAll(*file);
    delete file;
    // An 18 byte header and three bytes for each pixel: 18 + 64 * 32 * 3 = 6162, with nothing
    // after the pixels.
    EXPECT_EQ(bytes.size(), 18u + 64 * 32 * 3);
    // The third byte of a Targa header is the image type; 2 is uncompressed true colour.
    EXPECT_EQ(bytes[2], 2);
}

TEST_F(GEOpenFormatsFileTest, TheTextureManagerLoadsAReplacementUnderItsTextureFileName)
{
    Write("Data/bark.png", Rgb(4, 2, 9));
    // Declared before the manager, which keeps using it: locals are destroyed in reverse order, so
    // the screen outlives the manager.
    GEMemoryScreen screen;
    GETextureManager manager(mPath);
    manager.SetScreen(&screen);
    GETextureDescription description;
    description.mBitDepth = 32;
    GETexture* const texture = manager.LoadTexture(UString("Data\\bark"), description);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 4u);
    // The cache key is the name with the .kxt extension, although the request had none and the
    // data came from a PNG.
    EXPECT_EQ(manager.FindCached(UString("Data\\bark.kxt")), texture);
    texture->Dereference();
}

// A full name with the two parts expected from GESplitName; the extension is dropped and appears
// in neither.
struct SplitCase
{
    const char* name;
    const char* directory;
    const char* base;
};

TEST(GESplitNameTest, SplitsAtTheLastSeparatorAndTheLastDot)
{
    // Both kinds of slash count as separators, and the directory keeps its last one. Only the last
    // dot ends the base: "c.d.e" gives "c.d". In ".hidden" that dot comes first, so the base is
    // empty. In "dir.x\name" the dot lies in the directory and must not cut anything off.
    const SplitCase cases[] = {
        {"Data\\Models\\tree.cem", "Data\\Models\\", "tree"},
        {"a/b\\c.d.e", "a/b\\", "c.d"},
        {"tree", "", "tree"},
        {".hidden", "", ""},
        {"dir.x\\name", "dir.x\\", "name"},
    };
    for (const SplitCase& c : cases) {
        std::string directory;
        std::string base;
        GESplitName(UString(c.name), directory, base);
        EXPECT_EQ(directory, c.directory) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
    }
}

} // namespace
