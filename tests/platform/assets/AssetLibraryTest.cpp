/*
 * Loads assets and reads files through an AssetLibrary whose root is a temporary folder, and
 * checks caching, error texts and the limits on what a reference may reach. A reference is first
 * resolved against the root by its path alone; reading then also looks at where links lead, at the
 * kind of file and at its size. Loaders are registered per kind and return an asset or an error
 * text. The fixture's Note loader counts its calls, which is how the tests tell a cached asset
 * from a fresh one.
 */
#include "platform/assets/AssetLibrary.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace ds {
namespace {

namespace fs = std::filesystem;

// A text file as an asset; "note:TEXT" is a built-in note.
class Note : public Asset {
public:
    static constexpr const char* kAssetType = "Note";
    const char* assetType() const override { return kAssetType; }
    std::string text;
};

class Other : public Asset {
public:
    static constexpr const char* kAssetType = "Other";
    const char* assetType() const override { return kAssetType; }
};

class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. The folder is removed first in case
        // an earlier run with the same name ended before TearDown.
        root = fs::temp_directory_path() / ("ds-assets-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "notes");
        library.setRoot(root);
        library.addLoader(Note::kAssetType, [this](const std::string& ref, std::string& error) -> std::shared_ptr<Asset> {
            ++loads;
            auto note = std::make_shared<Note>();
            // rfind with position 0 can match only at the very start, so this is a prefix test:
            // "note:inline" gives the text "inline" without touching the disk.
            if (ref.rfind("note:", 0) == 0) {
                note->text = ref.substr(5);
                note->name = "built-in note";
                return note;
            }
            const fs::path file = library.resolve(ref);
            std::ifstream in(file);
            // resolve() answers a refused reference with an empty path, which is reported just
            // like a file that cannot be opened. The name is left empty for files, so the library
            // fills it in from the file name.
            if (file.empty() || !in) {
                error = "missing file " + ref;
                return nullptr;
            }
            std::getline(in, note->text);
            return note;
        });
    }
    void TearDown() override { fs::remove_all(root); }
    // The folder in rel must exist already. The temporary stream closes at the end of the
    // statement, so the text is on disk when this returns.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    fs::path root;
    AssetLibrary library;
    int loads = 0;
};

TEST_F(AssetLibraryTest, ResolveKeepsReferencesInsideTheRoot) {
    struct Case {
        std::string reference;
        bool accepted;
    };
    // None of these files exist, so acceptance depends on the path alone. "notes/../a.txt" folds
    // to "a.txt" and stays inside, "notes/../../x" climbs one level too far, and "." is the root
    // itself and names no file.
    const Case cases[] = {
        {"notes/a.txt", true},      {"notes/../a.txt", true}, {"./a.txt", true},
        {"", false},                {"/etc/passwd", false},   {"../outside.txt", false},
        {"notes/../../x", false},   {"..", false},            {".", false},
    };
    for (const Case& c : cases) {
        const fs::path resolved = library.resolve(c.reference);
        EXPECT_EQ(!resolved.empty(), c.accepted) << c.reference;
        if (c.accepted) {
            const fs::path rel = resolved.lexically_relative(root);
            EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << c.reference << " -> " << resolved;
        }
    }
}

// Each of these once led out of the folder, read until memory ran out, or waited for ever.
TEST_F(AssetLibraryTest, ReadsOnlyRegularFilesInsideTheRootOfBoundedSize) {
    write("notes/inside.txt", "kept");
    fs::create_directories(root.parent_path() / "outside-of-assets");
    const fs::path outside = root.parent_path() / "outside-of-assets" / ("secret-" + std::to_string(::getpid()));
    std::ofstream(outside) << "secret";
    fs::create_symlink(outside, root / "notes/escape.txt");
    fs::create_symlink("/dev/zero", root / "notes/zero.bin");
    fs::create_symlink("inside.txt", root / "notes/alias.txt");
    // Opening a pipe for reading waits until someone writes to it, so the kind of file has to be
    // checked before it is opened.
    ASSERT_EQ(::mkfifo((root / "notes/pipe.json").c_str(), 0600), 0);
    std::ofstream(root / "notes/huge.bin").close();
    // One byte above the limit is the smallest size that must be refused.
    fs::resize_file(root / "notes/huge.bin", kMaxReadBytes + 1); // sparse: costs no disk
    struct Case {
        const char* reference;
        const char* error; // empty: read
    };
    const Case cases[] = {
        {"notes/inside.txt", ""},
        {"notes/alias.txt", ""}, // a link that stays inside is fine
        {"notes/escape.txt", "'notes/escape.txt' leads outside the assets folder"},
        {"notes/zero.bin", "'notes/zero.bin' leads outside the assets folder"},
        {"notes/pipe.json", "'notes/pipe.json' is not a regular file"},
        {"notes", "'notes' is not a regular file"},
        {"notes/huge.bin", "too large"},
        {"notes/none.txt", "cannot open 'notes/none.txt'"},
        {"../x", "'../x' is not a path inside the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        Bytes bytes;
        const std::string error = library.readFile(c.reference, bytes);
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
        } else {
            // Only the beginning is compared, so a message may go on with details. The buffer must
            // stay empty on failure, leaving no partly read content to be used.
            EXPECT_TRUE(error.starts_with(c.error)) << error;
            EXPECT_TRUE(bytes.empty());
        }
    }
    // This file lies beside the root, where TearDown does not reach.
    fs::remove(outside);
}

TEST_F(AssetLibraryTest, SettingTheRootAgainChecksReadsAgainstWhereItLeadsNow) {
    // the root is a link; reads are checked against the real folder it leads to, which is
    // remembered until a root is set again
    const fs::path link = root.parent_path() / (root.filename().string() + "-link");
    const fs::path other = root.parent_path() / (root.filename().string() + "-other");
    fs::remove_all(link);
    fs::remove_all(other);
    fs::create_directories(other / "notes");
    write("notes/inside.txt", "first");
    std::ofstream(other / "notes/inside.txt") << "second";
    fs::create_directory_symlink(root, link);
    library.setRoot(link);
    Bytes bytes;
    ASSERT_EQ(library.readFile("notes/inside.txt", bytes), "");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");

    // Removing the link leaves the folder behind it alone. The path given to setRoot() is the same
    // as before, so the library must follow the link again even though the root looks unchanged;
    // against the remembered folder the new file would count as outside.
    fs::remove(link);
    fs::create_directory_symlink(other, link);
    library.setRoot(link);
    bytes.clear();
    EXPECT_EQ(library.readFile("notes/inside.txt", bytes), "") << "the new folder is inside the root";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
    fs::remove(link);
    fs::remove_all(other);
}

TEST_F(AssetLibraryTest, LoadsOnceAndSharesTheSameAsset) {
    write("notes/hello.txt", "hi there");
    std::string error;
    auto a = library.load<Note>("notes/hello.txt", &error);
    ASSERT_TRUE(a) << error;
    // The typed and the untyped load share one cache entry, so the loader runs once for both.
    auto b = library.load("Note", "notes/hello.txt");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(a->text, "hi there");
    EXPECT_EQ(a->name, "hello") << "file name without folder and extension";
    EXPECT_EQ(a->path, "notes/hello.txt");

    a->text = "changed";
    EXPECT_EQ(library.load<Note>("notes/hello.txt")->text, "changed") << "every user sees the change";

    // The test still holds the changed asset in a, yet the next load reads the file again:
    // clearing the cache drops the library's entry and leaves assets in use untouched.
    library.clearCache();
    EXPECT_EQ(library.load<Note>("notes/hello.txt")->text, "hi there");
    EXPECT_EQ(loads, 2);
}

TEST_F(AssetLibraryTest, BuiltInNamesKeepTheLoadersName) {
    auto note = library.load<Note>("note:inline");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "inline");
    EXPECT_EQ(note->name, "built-in note");
}

TEST_F(AssetLibraryTest, FailuresReportWhyAndAreNotRemembered) {
    std::string error;
    EXPECT_FALSE(library.load<Note>("notes/late.txt", &error));
    EXPECT_EQ(error, "missing file notes/late.txt");
    // Had the failure been cached, the file written now would stay invisible to the second load.
    write("notes/late.txt", "here now");
    EXPECT_TRUE(library.load<Note>("notes/late.txt", &error)) << error;

    EXPECT_FALSE(library.load("Texture", "a.png", &error));
    EXPECT_EQ(error, "no loader for assets of kind Texture");
    EXPECT_FALSE(library.hasLoader("Texture"));
    EXPECT_TRUE(library.hasLoader("Note"));
}

TEST_F(AssetLibraryTest, TypedLoadRejectsAnAssetOfAnotherKind) {
    // The loader registered for Other hands out a Note, so the typed load must compare the kind of
    // the asset it received before casting, and it names both kinds in the error.
    library.addLoader("Other", [](const std::string&, std::string&) { return std::make_shared<Note>(); });
    std::string error;
    EXPECT_FALSE(library.load<Other>("x", &error));
    EXPECT_EQ(error, "'x' is a Note, not a Other");
}

TEST_F(AssetLibraryTest, AnAssetThatLoadsItselfFailsInsteadOfRecursing) {
    library.addLoader("Other", [this](const std::string& ref, std::string& error) -> std::shared_ptr<Asset> {
        std::string inner;
        // The outer load of the same kind and reference is still running, so this inner one fails
        // at once. Its text comes back unchanged through the outer load.
        if (!library.load("Other", ref, &inner)) {
            error = inner;
            return nullptr;
        }
        return std::make_shared<Other>();
    });
    std::string error;
    EXPECT_FALSE(library.load("Other", "loop.json", &error));
    EXPECT_EQ(error, "Other 'loop.json' refers to itself");
}

} // namespace
} // namespace ds

namespace ds {
namespace {

TEST_F(AssetLibraryTest, ALoaderThatThrowsGivesAnErrorAndCanLoadLater) {
    bool fail = true;
    library.addLoader("Other", [&fail](const std::string&, std::string&) -> std::shared_ptr<Asset> {
        // The exception must not leave load(): it becomes an error text with kind and reference in
        // front. The mark that this asset is being loaded has to be cleared as well, or the second
        // load would be taken for an asset that refers to itself.
        if (fail) throw std::runtime_error("bad header");
        return std::make_shared<Other>();
    });
    std::string error;
    EXPECT_FALSE(library.load("Other", "x.bin", &error));
    EXPECT_EQ(error, "Other 'x.bin': bad header");
    fail = false;
    EXPECT_TRUE(library.load("Other", "x.bin", &error)) << "not stuck as loading";
}

} // namespace
} // namespace ds
