// Where content comes from, and reading content files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Template.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Each test gets an empty scratch directory whose name carries the process id, so test processes
// running at once don't share files. Tests in one process reuse the same path, which is why it is
// cleared both before and after each of them.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lb-asset-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AssetFilesTest, ContentIsFoundBesideTheExecutablesOwnTree) {
    // An install: <prefix>/bin/lane-battle and <prefix>/share/lane-battle/content.
    fs::create_directories(dir / "install" / "bin");
    fs::create_directories(dir / "install" / "share" / "lane-battle" / "content");
    // No executable is ever created under bin, so the answer has to come from the given path and
    // the directories around it.
    EXPECT_EQ(ContentDirBeside(dir / "install" / "bin" / "lane-battle"),
              (dir / "install" / "share" / "lane-battle" / "content").string());
    // A build tree: build/<preset>/bin/lane-battle (or tests/test_x) and build/<preset>/content.
    fs::create_directories(dir / "build" / "release" / "bin");
    fs::create_directories(dir / "build" / "release" / "content");
    EXPECT_EQ(ContentDirBeside(dir / "build" / "release" / "bin" / "lane-battle"),
              (dir / "build" / "release" / "content").string());
    // The tests directory does not exist either; only its parent's content folder matters.
    EXPECT_EQ(ContentDirBeside(dir / "build" / "release" / "tests" / "test_game"),
              (dir / "build" / "release" / "content").string());
    // A content folder further up is not this executable's.
    fs::create_directories(dir / "content");
    fs::create_directories(dir / "loose" / "bin");
    // Here dir/loose has no content folder, while dir/content sits one level higher than the
    // lookup may go, so the result is the empty string.
    EXPECT_EQ(ContentDirBeside(dir / "loose" / "bin" / "lane-battle"), "");
    EXPECT_EQ(ContentDirBeside({}), "");
}

TEST_F(AssetFilesTest, ReadTextRefusesDirectoriesAndMissingFiles) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(dir / "a.json") << "{\"x\":1}";
    std::ofstream(dir / "empty.json");
    std::string text = "untouched", error;
    ASSERT_TRUE(Assets::ReadText((dir / "a.json").string(), text, error)) << error;
    EXPECT_EQ(text, "{\"x\":1}");
    // An empty file is a success and must overwrite the text left by the previous read.
    ASSERT_TRUE(Assets::ReadText((dir / "empty.json").string(), text, error)) << error;
    EXPECT_EQ(text, "");

    struct Case {
        fs::path file;
        const char* message;
    } cases[] = {{dir, "is a directory, not a file"}, {dir / "none.json", "cannot open file"}};
    for (const auto& c : cases) {
        // The sentinel values show that a failed read leaves the caller's buffer alone.
        text = "untouched";
        error.clear();
        EXPECT_FALSE(Assets::ReadText(c.file.string(), text, error)) << c.file;
        EXPECT_EQ(error, c.file.string() + ": " + c.message);
        EXPECT_EQ(text, "untouched");
        std::vector<uint8_t> bytes = {7};
        // Cleared again so that the message from ReadText cannot satisfy the check on ReadBytes.
        error.clear();
        EXPECT_FALSE(Assets::ReadBytes(c.file.string(), bytes, error)) << c.file;
        EXPECT_EQ(error, c.file.string() + ": " + c.message);
        EXPECT_EQ(bytes, std::vector<uint8_t>{7});
    }
}

// A folder where a content file should be is a load error naming it, not an empty file.
TEST_F(AssetFilesTest, AContentFileThatIsAFolderFailsItsLoad) {
    // The content directory is shared state that outlives the test. The checks before the restore
    // are EXPECT, not ASSERT, so a failure still reaches it.
    const std::string saved = Assets::ContentDir();
    fs::create_directories(dir / "templates" / "units" / "knight.json");
    Assets::SetContentDir(dir.string());
    // A loader stays registered after the test, so one is added only if Template has none yet.
    if (!Assets::HasLoader<Template>()) Assets::RegisterLoader<Template>(&LoadTemplate);
    std::string error;
    {
        LogCapture log;
        // The asset name has no extension; it resolves to templates/units/knight.json under the
        // content directory, which is the folder made above.
        EXPECT_FALSE(Assets::Load<Template>("templates/units/knight", &error));
    }
    EXPECT_NE(
        error.find((dir / "templates" / "units" / "knight.json").string() + ": is a directory, not a file"),
        std::string::npos)
        << error;
    Assets::SetContentDir(saved);
}

} // namespace
