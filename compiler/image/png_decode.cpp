// PNG decoding with libpng: indexed files keep their indices and palette, every other kind is
// expanded to 8-bit RGBA.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "tarnwick/image_convert.h"

namespace tarnwick::image {
namespace {

// Far beyond any console picture (a plane is 512 x 512 pixels), and small enough that decoding
// one never takes more than a few hundred megabytes.
constexpr png_uint_32 kLargestSide = 4096;

// Where libpng reads from, and the message of its error (libpng leaves by longjmp).
struct ReadContext {
    // Points to the caller's file contents, which this struct does not own; position is the next
    // byte to give libpng.
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
    // Stays zero-terminated because OnError copies at most 199 characters into it.
    char error[200] = {};
    bool overLimit = false;  // libpng warned that a side is over kLargestSide
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
    // The check compares count with the bytes left instead of adding it to position, so a huge
    // count cannot wrap around. png_error leaves through OnError and does not come back here.
    if (count > context->bytes->size() - context->position) png_error(png, "the file ends early");
    std::memcpy(out, context->bytes->data() + context->position, count);
    context->position += count;
}

// Keeps the message for DecodePng, then jumps back to the setjmp in Decode, which returns false.
void OnError(png_structp png, png_const_charp message) {
    auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
    std::strncpy(context->error, message, sizeof context->error - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    // Other warnings are ignored; this flag only chooses the size message after decoding has
    // failed.
    if (std::strstr(message, "user limit") != nullptr) static_cast<ReadContext*>(png_get_error_ptr(png))->overLimit = true;
}

// Asks libpng for one byte a palette index or four bytes (RGBA) a pixel.
void SetTransforms(png_structp png, png_infop info, bool indexed) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (indexed) {
        // Indices of 1, 2 or 4 bits are spread out to one byte each.
        if (depth < 8) png_set_packing(png);
    } else {
        // Sixteen-bit samples become 8 bits, low gray depths become 8 bits, tRNS becomes an alpha
        // channel and gray becomes RGB. Images without alpha get an opaque 0xFF after each pixel,
        // so every pixel ends as R, G, B, A.
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // png_read_image assembles interlaced files. png_read_update_info must come before
    // png_get_rowbytes so that Decode sizes rows after the transforms.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void ReadPalette(png_structp png, png_infop info, Picture& picture) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p unused = nullptr;
    // Without tRNS, alphaCount stays 0 and every entry is opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
    picture.palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        picture.palette[i] = {colours[i].red, colours[i].green, colours[i].blue,
                              static_cast<std::uint8_t>(i < alphaCount ? alpha[i] : 255)};
}

// The decoding proper; no object with a destructor lives across the setjmp.
bool Decode(png_structp png, png_infop info, std::vector<std::uint8_t>& rows, Picture& picture,
            std::vector<png_bytep>& rowPointers) {
    // Every libpng error lands here. The vectors belong to the caller, so the jump skips no
    // destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    // Set before png_read_info so that an oversized header is refused before any buffer is sized.
    png_set_user_limits(png, kLargestSide, kLargestSide);
    png_read_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (picture.indexed) ReadPalette(png, info, picture);
    SetTransforms(png, info, picture.indexed);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // Uses one buffer for the whole image, with a pointer to each row for png_read_image.
    rows.resize(rowBytes * static_cast<std::size_t>(picture.height));
    rowPointers.resize(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) rowPointers[y] = rows.data() + rowBytes * static_cast<std::size_t>(y);
    png_read_image(png, rowPointers.data());
    // With nullptr, chunks after the image data are read but not kept.
    png_read_end(png, nullptr);
    return true;
}

void StorePixels(const std::vector<std::uint8_t>& rows, Picture& picture) {
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.indexed) {
        // After packing, an index row is width bytes, so the first width x height bytes are all
        // the indices in order.
        picture.indices.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count));
        return;
    }
    picture.pixels.resize(count);
    // Reads four bytes per pixel, as SetTransforms arranged.
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = {rows[4 * i], rows[4 * i + 1], rows[4 * i + 2], rows[4 * i + 3]};
}

}  // namespace

bool DecodePng(const std::vector<std::uint8_t>& bytes, Picture& picture, std::string& error) {
    // Cleared first so that a failure never leaves parts of an earlier picture behind.
    picture = Picture{};
    // The eight-byte PNG signature is checked before libpng is set up.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    ReadContext context;
    context.bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    // `info` stays null when either struct could not be made.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &context, ReadBytes);
    std::vector<std::uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    const bool decoded = Decode(png, info, rows, picture, rowPointers);
    // The structs are freed before the message is built; the message reads only `context`, which
    // is still alive.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        error = context.overLimit ? "the picture is larger than " + std::to_string(kLargestSide) + " x " +
                               std::to_string(kLargestSide) + " pixels"
                         : std::string("damaged PNG file: ") + context.error;
        // Reset so that no half-decoded fields remain.
        picture = Picture{};
        return false;
    }
    StorePixels(rows, picture);
    return true;
}

}  // namespace tarnwick::image
