// Uses every library of the browser build once, compiled for wasm and run by node, and compares each
// result with the known answer. Prints "check: ..." per library; exits 1 when any differs.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdio> // jpeglib.h needs FILE first
#include <jpeglib.h>
#include <libdeflate.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <sqlite3.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <unicode/coll.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>
#include <yaml-cpp/yaml.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The only state the checks share. Each check reports through expect, which raises this count, and
// main turns it into the exit code.
int failures = 0;

// Compares as text, so callers reduce a result to a string or to a fixed phrase first. A mismatch
// is printed and counted but never thrown, so the checks after it still run.
void expect(const std::string& what, const std::string& got, const std::string& want) {
    const bool ok = got == want;
    std::printf("check: %s: %s%s\n", what.c_str(), got.c_str(), ok ? "" : ("  WANTED " + want).c_str());
    if (!ok) ++failures;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Creation errors leave through expect with an error name that cannot equal U_ZERO_ERROR, so they
// count as a failure. ICU warnings, such as falling back to default locale data, pass U_FAILURE;
// the comparisons of sorted, upper-cased and formatted text are what show whether the Dutch data
// is there.
void checkIcu() {
    const icu::Locale dutch("nl_NL");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(dutch, status));
    if (U_FAILURE(status)) return expect("icu collator", u_errorName(status), "U_ZERO_ERROR");
    // byte order would put the capitals and the accented word elsewhere
    std::vector<std::string> words{"zebra", "Ezel", "ijs", "appel", "Éclair", "Appel", "eend"};
    std::sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
        UErrorCode s = U_ZERO_ERROR;
        return collator->compareUTF8(a, b, s) == UCOL_LESS;
    });
    expect("icu nl_NL collation", joined(words), "appel Appel Éclair eend Ezel ijs zebra");

    std::string upper;
    // Full case mapping can lengthen text: ß becomes SS, so 16 characters turn into 17.
    // toUTF8String appends, hence the fresh empty string.
    icu::UnicodeString::fromUTF8("straße ijsje één").toUpper(dutch).toUTF8String(upper);
    expect("icu nl_NL upper-casing", upper, "STRASSE IJSJE ÉÉN");

    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(dutch, status));
    if (U_FAILURE(status)) return expect("icu number format", u_errorName(status), "U_ZERO_ERROR");
    // Minimum and maximum together pin exactly three decimals, so the expected text does not hang
    // on the locale's default pattern.
    format->setMinimumFractionDigits(3);
    format->setMaximumFractionDigits(3);
    icu::UnicodeString number;
    std::string text;
    format->format(1234567.891, number).toUTF8String(text);
    expect("icu nl_NL number", text, "1.234.567,891");
}

// Runs a sorted, filtered query on a database in memory. The bound 1 drops a=1; the rest come back
// in descending key order with v times ten, each followed by a space, which gives "c=30 b=20 "
// with its trailing space.
void checkSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table kv(k text primary key, v integer);"
                     "insert into kv values('b', 2), ('a', 1), ('c', 3);", nullptr, nullptr, nullptr);
    std::string rows;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "select k, v * 10 from kv where v > ? order by k desc", -1, &query, nullptr);
    // Parameters are numbered from 1, while the result columns read below are numbered from 0.
    sqlite3_bind_int(query, 1, 1);
    while (sqlite3_step(query) == SQLITE_ROW)
        rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + "=" +
                std::to_string(sqlite3_column_int(query, 1)) + " ";
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    expect("sqlite " + std::string(sqlite3_libversion()) + " query", rows, "c=30 b=20 ");
}

void checkZip() {
    const std::string path = "/tmp/check.zip", body = "a door, twice: a door";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The last 0 leaves ownership with body: libzip neither copies nor frees it. The bytes are
    // read only when zip_close writes the archive, so body must live until then.
    zip_source_t* source = zip_source_buffer(archive, body.data(), body.size(), 0);
    zip_file_add(archive, "data/door.txt", source, ZIP_FL_ENC_UTF_8);
    // A failed zip_close leaves the archive handle valid, which is why its error text can still be
    // read here.
    if (zip_close(archive) != 0) return expect("libzip write", zip_strerror(archive), "written");

    archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    zip_stat_t stat;
    zip_stat(archive, "data/door.txt", 0, &stat);
    // stat.size is the uncompressed length, so the buffer fits the whole entry.
    std::string back(stat.size, '\0');
    zip_file_t* file = zip_fopen(archive, "data/door.txt", 0);
    zip_fread(file, back.data(), back.size());
    zip_fclose(file);
    zip_close(archive);
    expect("libzip round trip", back, body);
}

// A 3x2 RGBA picture written by libpng, read back by libpng and by stb_image.
void checkPng() {
    const int w = 3, h = 2;
    std::vector<unsigned char> pixels(w * h * 4);
    // The 24 bytes run from 0 to 253 (23 * 11) without wrapping, so every byte differs and a
    // swapped channel or row shows up. Alpha varies too.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 11);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A libpng macro that takes image and size by name and stores the needed byte count in size;
    // the second call then writes into a buffer of that length.
    png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    png_image_free(&image);

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&read, file.data(), size);
    // Reading the header fills in width, height and the file's own format. The wanted format must
    // be set after that and before PNG_IMAGE_SIZE, which computes 3 * 2 * 4 = 24 bytes from these
    // fields.
    read.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> decoded(PNG_IMAGE_SIZE(read));
    png_image_finish_read(&read, nullptr, decoded.data(), 0, nullptr);
    expect("libpng " PNG_LIBPNG_VER_STRING " decode", decoded == pixels ? "same pixels" : "other pixels", "same pixels");

    int sw = 0, sh = 0, channels = 0;
    unsigned char* stb = stbi_load_from_memory(file.data(), static_cast<int>(size), &sw, &sh, &channels, 4);
    // The null and size tests come first, so the pixels are compared only when stb holds as many
    // bytes as the original.
    const bool same = stb && sw == w && sh == h && std::equal(pixels.begin(), pixels.end(), stb);
    stbi_image_free(stb);
    expect("stb_image decode", same ? "same pixels" : "other pixels", "same pixels");
}

// A grey 16x8 gradient through libjpeg-turbo's encoder and decoder, the photo path's library.
void checkJpeg() {
    const int w = 16, h = 8;
    std::vector<unsigned char> pixels(w * h);
    // Each row climbs from 0 to 240 in steps of 16.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i % w * 16);
    jpeg_error_mgr errors{};
    jpeg_compress_struct out{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    out.err = jpeg_std_error(&errors);
    jpeg_create_compress(&out);
    unsigned char* file = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and hands it over in file. Destroying
    // the compressor does not release it; the decoder reads from it, so it is freed only after
    // decoding.
    jpeg_mem_dest(&out, &file, &size);
    out.image_width = w;
    out.image_height = h;
    out.input_components = 1;
    out.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space set above, and they would overwrite a quality
    // set earlier.
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 100, TRUE);
    jpeg_start_compress(&out, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = pixels.data() + y * w;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);

    jpeg_decompress_struct in{};
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, file, size);
    jpeg_read_header(&in, TRUE);
    // jpeg_read_header picks an output colour space of its own, so this has to follow it and
    // precede jpeg_start_decompress.
    in.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&in);
    std::vector<unsigned char> decoded(w * h * 4);
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = decoded.data() + in.output_scanline * w * 4;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    std::free(file);
    int worst = 0;
    // JPEG is lossy, so a difference of up to 4 is accepted. Grey expands to equal red, green and
    // blue; byte i * 4 + 1 is the green of pixel i.
    for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(decoded[i * 4 + 1] - pixels[i]));
    expect("libjpeg-turbo round trip", worst <= 4 ? "close pixels" : "other pixels", "close pixels");
}

// libdeflate's zlib stream, inflated by zlib.
void checkDeflate() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "door " + std::to_string(i % 7) + "; ";
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
    std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(compressor, text.size()));
    // The bound gives a buffer large enough for the worst case; the return value is the real
    // length, to which the vector then shrinks.
    packed.resize(libdeflate_zlib_compress(compressor, text.data(), text.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);

    std::string back(text.size(), '\0');
    // Goes in as the capacity of back and comes out as the number of bytes inflated.
    uLongf backSize = back.size();
    const int result = uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packed.size());
    expect("libdeflate -> zlib " ZLIB_VERSION, result == Z_OK && back == text ? "same text" : "other text",
           "same text");
}

// Renders one letter and judges its height and ink instead of exact pixels. A pixel counts as
// inked above half coverage, and rows are stepped by pitch, which may be larger than the width.
void checkFreetype() {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, "/font.ttf", 0, &face) != 0) return expect("freetype face", "not loaded", "loaded");
    FT_Set_Pixel_Sizes(face, 0, 48);
    FT_Load_Char(face, 'H', FT_LOAD_RENDER);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int inked = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) inked += bitmap.buffer[y * bitmap.pitch + x] > 128;
    // an H of 48 px is about 35 px tall with two stems and a bar
    const bool plausible = bitmap.rows >= 30 && bitmap.rows <= 40 && inked > 200;
    expect(std::string("freetype glyph H of ") + face->family_name, plausible ? "rendered" : "empty or odd",
           "rendered");
    // Frees the face, and with it the bitmap and family name used above, before the library that
    // owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void checkSdl() {
    SDL_version version;
    SDL_GetVersion(&version);
    // RGBA32 names the byte order in memory, so the first three bytes are red, green and blue on
    // any platform.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
    const auto* pixel = static_cast<const unsigned char*>(surface->pixels);
    const std::string got = std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
    SDL_FreeSurface(surface);
    expect("sdl2 " + std::to_string(version.major) + "." + std::to_string(version.minor) + " surface", got, "10,20,30");
}

void checkYamlJsonCli() {
    const YAML::Node flow = YAML::Load("name: main path\nsteps: [tap, wait, share]\n");
    expect("yaml-cpp", flow["name"].as<std::string>() + " / " + flow["steps"][2].as<std::string>(),
           "main path / share");
    std::string error = "none";
    try {
        // The bracket is never closed, so the parser must throw; without an exception error stays
        // "none" and the check fails.
        YAML::Load("steps: [tap");
    } catch (const YAML::Exception&) {
        error = "caught";
    }
    expect("yaml-cpp parse error", error, "caught");

    // The last two arguments keep exceptions on and let the parser skip comments.
    const auto scene = nlohmann::json::parse("{ // scenes may carry comments\n \"door\": [1, 2] }", nullptr, true, true);
    expect("nlohmann-json", scene.dump(), R"({"door":[1,2]})");

    CLI::App app;
    int frames = 0;
    app.add_option("--frames", frames);
    const char* argv[] = {"deps-check", "--frames", "30"};
    app.parse(3, argv);
    expect("cli11", std::to_string(frames), "30");

    const glm::vec3 turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
    // A quarter turn about y takes +x to -z. Rounding comes before the cast because a float such
    // as -0.9999999 would be cut to 0.
    expect("glm quaternion", std::to_string(static_cast<int>(std::round(turned.z))), "-1");
}

} // namespace

// The checks do not depend on one another's results, so their order is free; the exit code is read
// after all have run.
int main() {
    checkIcu();
    checkSqlite();
    checkZip();
    checkPng();
    checkJpeg();
    checkDeflate();
    checkFreetype();
    checkSdl();
    checkYamlJsonCli();
    std::printf("check: %s\n", failures == 0 ? "all libraries work" : (std::to_string(failures) + " failed").c_str());
    return failures == 0 ? 0 : 1;
}
