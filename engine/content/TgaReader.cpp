/*
 * Decodes a TGA file held in memory into RGBA8 pixels, top row first. The header is read and
 * checked, the palette located, and then one loop walks the pixel data, plain or run-length
 * packed, handing each pixel to `put`, which finds its place and has Expand convert it. Sizes are
 * checked before the bytes they cover are read.
 */
#include "engine/content/TgaReader.h"

namespace engine {
namespace {

constexpr size_t HEADER_BYTES = 18;
constexpr int TOP_ORIGIN = 0x20, RIGHT_ORIGIN = 0x10, ALPHA_BITS = 0x0F;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Header {
    int idLength, mapType, type, mapFirst, mapLength, mapDepth, width, height, depth, descriptor;
    // Run-length types are the plain ones plus 8, so the low three bits give the kind for both: 1
    // and 9 are mapped, 3 and 11 grey.
    bool Mapped() const { return (type & 7) == 1; }
    bool Grey() const { return (type & 7) == 3; }
    bool Rle() const { return type >= 9; }
};

Header ReadHeader(const uint8_t* p) {
    // Two-byte fields are put together byte by byte, low byte first, so neither alignment nor the
    // host's byte order matters.
    return {p[0], p[1], p[2], U16(p + 3), U16(p + 5), p[7], U16(p + 12), U16(p + 14), p[16], p[17]};
}

bool ColourDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// A 15, 16, 24 or 32-bit colour (blue first, as TGA stores it), or an 8 or 16-bit grey.
void Expand(const uint8_t* p, int bits, bool grey, bool alphaBit, uint8_t* rgba) {
    if (grey) {
        rgba[0] = rgba[1] = rgba[2] = p[0];
        rgba[3] = bits == 16 ? p[1] : 255;
    } else if (bits <= 16) {
        const int v = U16(p);
        // Repeats the top bits in the low ones to reach the full range: 31 becomes 248 | 7 = 255,
        // 16 becomes 132.
        auto five = [](int x) { return static_cast<uint8_t>((x << 3) | (x >> 2)); };
        rgba[0] = five((v >> 10) & 31);
        rgba[1] = five((v >> 5) & 31);
        rgba[2] = five(v & 31);
        rgba[3] = (bits == 16 && alphaBit) ? ((v & 0x8000) ? 255 : 0) : 255;
    } else {
        rgba[0] = p[2];
        rgba[1] = p[1];
        rgba[2] = p[0];
        rgba[3] = bits == 32 ? p[3] : 255;
    }
}

// What each pixel of the file holds, checked against what the type allows.
bool CheckFormat(const Header& h, std::string& error) {
    if (h.type != 1 && h.type != 2 && h.type != 3 && h.type != 9 && h.type != 10 && h.type != 11) {
        error = "broken TGA: image type " + std::to_string(h.type) + " is not a colour-mapped, true-colour or grey image";
        return false;
    }
    if (h.mapType > 1) {
        error = "broken TGA: colour map type " + std::to_string(h.mapType);
        return false;
    }
    if (h.Mapped()) {
        if (h.mapType != 1 || h.mapLength == 0 || !ColourDepth(h.mapDepth) || (h.depth != 8 && h.depth != 16)) {
            error = "broken TGA: a colour-mapped image needs a palette of 15 to 32-bit colours and 8 or 16-bit indices";
            return false;
        }
    } else if (h.Grey() ? (h.depth != 8 && h.depth != 16) : !ColourDepth(h.depth)) {
        error = "broken TGA: " + std::to_string(h.depth) + " bits a pixel";
        return false;
    }
    return true;
}

}  // namespace

bool DecodeTga(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (bytes.size() < HEADER_BYTES) {
        error = "broken TGA: the file ends inside its header";
        return false;
    }
    const Header h = ReadHeader(bytes.data());
    if (!CheckFormat(h, error) || !CheckImageSize(h.width, h.height, error)) return false;

    size_t pos = HEADER_BYTES + static_cast<size_t>(h.idLength);
    const uint8_t* palette = nullptr;
    // A true-colour or grey file may carry a map too; its bytes are counted so that they can be
    // skipped. Depths round up to whole bytes, 15 bits taking 2.
    const size_t paletteBytes = h.mapType == 1 ? static_cast<size_t>(h.mapLength) * static_cast<size_t>((h.mapDepth + 7) / 8) : 0;
    if (pos + paletteBytes > bytes.size()) {
        error = "broken TGA: the file ends inside its colour map";
        return false;
    }
    palette = bytes.data() + pos;
    pos += paletteBytes;

    const size_t pixelBytes = static_cast<size_t>((h.depth + 7) / 8);
    const size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
    // Plain pixels have a known length, so a short file fails before the buffer is allocated;
    // run-length data is checked packet by packet. The subtraction cannot wrap, since pos was just
    // checked to lie within the file.
    if (!h.Rle() && bytes.size() - pos < count * pixelBytes) {
        error = "broken TGA: the file ends before its last pixel";
        return false;
    }
    const bool alphaBit = (h.descriptor & ALPHA_BITS) != 0;
    std::vector<uint8_t> rgba(count * 4);
    bool anyAlpha = false;
    // One pixel of the file into its place in `rgba` (top row first).
    auto put = [&](size_t i, const uint8_t* p) {
        const size_t fx = i % static_cast<size_t>(h.width), fy = i / static_cast<size_t>(h.width);
        // Without either origin bit the file starts at the bottom left: in a 4 by 3 image, i = 1
        // lands in column 1 of row 2. RIGHT_ORIGIN would make that column 2.
        const size_t x = (h.descriptor & RIGHT_ORIGIN) ? static_cast<size_t>(h.width) - 1 - fx : fx;
        const size_t y = (h.descriptor & TOP_ORIGIN) ? fy : static_cast<size_t>(h.height) - 1 - fy;
        uint8_t* dst = &rgba[(y * static_cast<size_t>(h.width) + x) * 4];
        if (h.Mapped()) {
            // The map stores only the colours from mapFirst on: with mapFirst 16, a pixel value of
            // 20 is entry 4.
            const int index = (h.depth == 16 ? U16(p) : p[0]) - h.mapFirst;
            if (index < 0 || index >= h.mapLength) {
                error = "broken TGA: a pixel names colour " + std::to_string(index + h.mapFirst) + ", outside the colour map";
                return false;
            }
            Expand(palette + static_cast<size_t>(index) * static_cast<size_t>((h.mapDepth + 7) / 8), h.mapDepth, false, alphaBit, dst);
        } else {
            Expand(p, h.depth, h.Grey(), alphaBit, dst);
        }
        anyAlpha = anyAlpha || dst[3] != 0;
        return true;
    };

    for (size_t i = 0; i < count;) {
        size_t run = 1;
        bool repeat = false;
        if (h.Rle()) {
            if (pos >= bytes.size()) {
                error = "broken TGA: the file ends before its last pixel";
                return false;
            }
            const uint8_t packet = bytes[pos++];
            // The low seven bits hold the length less one: 0x83 repeats one stored pixel 4 times,
            // 0x03 is followed by 4 separate pixels. A run may cross rows, as `put` works from the
            // index.
            run = static_cast<size_t>(packet & 0x7F) + 1;
            repeat = (packet & 0x80) != 0;
            if (run > count - i) {
                error = "broken TGA: a run goes past the last pixel";
                return false;
            }
        }
        const size_t need = (repeat ? 1 : run) * pixelBytes;
        if (bytes.size() - pos < need) {
            error = "broken TGA: the file ends before its last pixel";
            return false;
        }
        for (size_t k = 0; k < run; ++k) {
            if (!put(i + k, bytes.data() + pos + (repeat ? 0 : k * pixelBytes))) return false;
        }
        pos += need;
        i += run;
    }
    // No alpha claimed and none stored: the fourth byte is padding, and the image is opaque.
    if (!alphaBit && !anyAlpha) {
        // Reached when 32-bit colours or 16-bit greys have alpha 0 in every pixel; other depths
        // already got 255. A single non-zero alpha keeps the stored values.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    // `out` is written only here, so a failure found above leaves it as it was.
    out.width = h.width;
    out.height = h.height;
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
