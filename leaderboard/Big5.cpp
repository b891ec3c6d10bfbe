// SPDX-License-Identifier: GPL-3.0-or-later
#include "Big5.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Translates between Big5 and UTF-8 through one iconv wrapper that both directions share. The
// wrapper shortens the caller's view as it consumes input, so after a failure the view starts at
// the byte that stopped it. Decoding replaces that byte and resumes behind it, while encoding
// gives up and reports its offset. The character-length test works on byte ranges alone and needs
// no converter.
const char* const Big5Charset = "CP950";
const char* const Replacement = "\xEF\xBF\xBD";

class Converter {
public:
    // Relies on cd_ being declared before openError_, so that errno is read after iconv_open has
    // run; the value means something only when ok() is false.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)), openError_(errno) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Why the converter could not be had.
    std::error_code OpenError() const { return {openError_, std::generic_category()}; }

    // Converts as much of `in` as it can into `out`; gives false, with `in` at
    // the offending byte, when it meets a byte sequence it cannot convert.
    // Any other failure of the converter goes to `error`.
    bool Convert(std::string_view& in, std::string& out, std::error_code* errorOut = nullptr)
    {
        // Returns the descriptor to its initial state, since decoding calls again after a failure.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (!in.empty()) {
            char buffer[256];
            char* source = const_cast<char*>(in.data());
            std::size_t sourceLeft = in.size();
            char* target = buffer;
            std::size_t targetLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            in.remove_prefix(in.size() - sourceLeft);
            // E2BIG only means the buffer is full: 300 ASCII bytes take two passes, 256 and then
            // 44.
            if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
                if (error != EILSEQ && error != EINVAL && errorOut)
                    *errorOut = std::error_code(error, std::generic_category());
                return false;
            }
        }
        return true;
    }

private:
    iconv_t cd_;
    int openError_;
};

}  // namespace

std::string Big5ToUtf8(std::string_view big5)
{
    Converter converter("UTF-8", Big5Charset);
    std::string utf8;
    while (!big5.empty()) {
        if (converter.ok() && converter.Convert(big5, utf8))
            break;
        if (big5.empty())
            break;
        const auto byte = static_cast<unsigned char>(big5.front());
        // Without a converter ASCII still gets through: 41 B5 4C becomes "A", U+FFFD, "L".
        if (byte < 0x80 && !converter.ok())
            utf8 += static_cast<char>(byte);
        else
            utf8 += Replacement;
        big5.remove_prefix(1);
    }
    return utf8;
}

Big5Encoding Utf8ToBig5(std::string_view utf8)
{
    Big5Encoding result;
    Converter converter(Big5Charset, "UTF-8");
    if (!converter.ok()) {
        result.converterError = converter.OpenError();
        return result;
    }
    std::string big5;
    std::string_view rest = utf8;
    if (!converter.Convert(rest, big5, &result.converterError)) {
        // With one ASCII letter before an unencodable three-byte character, 4 - 3 gives offset 1.
        result.failedAt = utf8.size() - rest.size();
        return result;
    }
    result.bytes = std::move(big5);
    return result;
}

std::size_t Big5CharacterLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    // Needs pos < text.size(); a lead byte at the very end counts as 1.
    if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size())
        return 1;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    const bool validTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
    return validTrail ? 2 : 1;
}
