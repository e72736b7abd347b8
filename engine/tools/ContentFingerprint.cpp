/*
 * Digests a content directory by listing its regular files, sorting their relative paths and
 * feeding each path, the file's bytes and its byte count to one Digest64. FingerprintText turns
 * the result into fixed-width hexadecimal.
 */
#include "engine/tools/ContentFingerprint.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/tools/Digest64.h"

namespace engine {

bool ContentFingerprint(const std::filesystem::path& contentDir, uint64_t& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    // Construction and increment report through ec, so a directory that cannot be walked ends the
    // loop and is reported below instead of throwing.
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(contentDir).generic_string());
    }
    if (ec) {
        error = "cannot read the content directory " + contentDir.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    Digest64 digest;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        digest.AddText(name);
        std::ifstream in(contentDir / name, std::ios::binary);
        if (!in) {
            error = "cannot read " + (contentDir / name).string();
            return false;
        }
        uint64_t size = 0;
        // The last read comes up short and sets the fail bit, but gcount still tells how much
        // arrived; bad() is what marks a real read error.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<size_t>(in.gcount());
            digest.Add(buffer.data(), got);
            size += got;
        }
        if (in.bad()) {
            error = "cannot read " + (contentDir / name).string();
            return false;
        }
        digest.AddNumber(size);
    }
    out = digest.Value();
    return true;
}

std::string FingerprintText(uint64_t fingerprint) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the right, four bits a digit: 0x1F gives fourteen zeros and then 1f.
    for (int i = 15; i >= 0; --i, fingerprint >>= 4) s[static_cast<size_t>(i)] = digits[fingerprint & 0xF];
    return s;
}

}  // namespace engine
