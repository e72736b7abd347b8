/*
 * Turns PNG and JPEG bytes held in memory into 8-bit RGBA pixels, and writes such pixels back out
 * as PNG files. DecodeImage picks a decoder from the leading bytes. The PNG and JPEG decoders read
 * the header first, pass its dimensions to CheckImageSize, and only then allocate pixels, so a
 * tiny file cannot claim a huge buffer. Failures come back as false with a reason in `error`;
 * libjpeg's fatal errors reach that path through a longjmp.
 */
#include "engine/content/ImageFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/content/TgaReader.h"

namespace engine {

bool CheckImageSize(int64_t width, int64_t height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    // The sides are tested before the product, so the 64-bit multiplication runs only on values
    // already within MAX_IMAGE_SIDE.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || width * height > MAX_IMAGE_PIXELS) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; a texture may be at most " +
                std::to_string(MAX_IMAGE_SIDE) + " on a side and " + std::to_string(MAX_IMAGE_PIXELS) + " pixels in all";
        return false;
    }
    return true;
}

// The content decides, not the caller's hint: PNG or JPEG bytes are recognised even when maybeTga
// is true. TGA has no leading signature, so it is tried last and only on the caller's word. The
// length tests keep short or empty input from being read past its end.
bool DecodeImage(std::span<const uint8_t> bytes, bool maybeTga, DecodedImage& out, std::string& error) {
    static constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) return DecodePng(bytes, out, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, out, error);
    if (maybeTga) return DecodeTga(bytes, out, error);
    error = "not a PNG, JPEG or TGA image";
    return false;
}

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    // The simplified API: libpng keeps its own error handling inside, reports through
    // `message`, and frees what it took on every path out of finish_read.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("broken PNG: ") + image.message;
        return false;
    }
    // Only the header has been read here. Returning without finish_read leaves libpng's state
    // allocated, hence the explicit free.
    if (!CheckImageSize(image.width, image.height, error)) {
        png_image_free(&image);
        return false;
    }
    // Asks libpng to convert grey, palette or 16-bit input to four bytes a pixel. It must be set
    // before PNG_IMAGE_SIZE, which depends on it: 2 x 3 pixels give 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = std::string("broken PNG: ") + image.message;
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return true;
}

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// DecodeJpeg. Nothing with a destructor lives in the frames it jumps over (they are libjpeg's).
struct JpegErrors {
    // Must stay the first member: the callbacks receive only a pointer to this manager and cast it
    // to JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are printed by default. Those that mean the data ran out are errors for us (the
// library would fill the rest of the picture with grey); the others are kept quiet.
void JpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings, the rest trace messages.
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) JpegFail(cinfo);
}

// Called by libjpeg as it works. Each progressive scan can cost a pass over the whole picture
// however few bytes it holds, so the count is capped; exactly MAX_JPEG_SCANS still passes.
void JpegProgress(j_common_ptr cinfo) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->progressive_mode && d->input_scan_number > MAX_JPEG_SCANS) {
        std::snprintf(reinterpret_cast<JpegErrors*>(cinfo->err)->message, JMSG_LENGTH_MAX, "more than %d progressive scans", MAX_JPEG_SCANS);
        std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
    }
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.message[0] = '\0';
    // Written by libjpeg after the jump target is set, so read only through `out`, which the
    // caller owns.
    out.rgba.clear();
    // Zero on the first pass; JpegFail and JpegProgress come back here with 1, and any
    // half-decoded picture is dropped.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = std::string("broken JPEG: ") + errors.message;
        out = DecodedImage{};
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set after jpeg_create_decompress, which clears the struct except for a few fields such as
    // err.
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!CheckImageSize(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // libjpeg cannot convert these two to RGB.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        error = "a CMYK JPEG: save it as RGB";
        return false;
    }
    // Overrides the default chosen by jpeg_read_header, so it belongs between that call and the
    // start. The alpha byte is filled as opaque.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgba.resize(stride * cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline, which ends the loop. At 100 pixels wide the
    // stride is 400, so row 3 starts at byte 1200.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Widened before multiplying so the product does not overflow int. A longer buffer is accepted
    // and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "nothing to save";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Compressed into memory first: the file is written only once the whole PNG exists.
    png_alloc_size_t size = 0;
    // A stride of 0 means tightly packed rows. This call yields the size needed for the buffer
    // below.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
        error = std::string("cannot encode the PNG: ") + image.message;
        return false;
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), 0, nullptr)) {
        error = std::string("cannot encode the PNG: ") + image.message;
        return false;
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream) stream.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(size));
    // Closing flushes buffered bytes, so a full disk may show up only here; the stream is tested
    // again afterwards.
    if (stream) stream.close();
    if (!stream) {
        // The error_code overload keeps a failed removal from throwing, and the write error is
        // what gets reported.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
