#include "foundation/core/Base64.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/core/Coder.h"

const char Base64::kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void Base64::Encode(CLibString& text, const void* data, long length) const {
  text = "";
  if (!data || length < 1) return;
  const unsigned char* in = static_cast<const unsigned char*>(data);
  size_t outLen = (static_cast<size_t>(length) * 8 + 5) / 6;
  // Made beside the string and put in whole: appending a letter at a time measured the
  // string's length again for every letter.
  std::string out;
  out.reserve(outLen);
  uint32_t bits = 0;
  int held = 0;
  for (long i = 0; i < length; ++i) {
    bits = (bits << 8) | in[i];
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kAlphabet[(bits >> held) & 63];
    }
  }
  if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
  if (text.Grow(outLen)) text.Append(out.data(), out.size());
}

namespace {

// The value of each byte as a letter of the alphabet, -1 for the bytes outside it: decoding looks
// every letter up at once rather than searching the alphabet for it.
struct DecodeTable {
  signed char value[256];
  explicit DecodeTable(const char* alphabet) {
    memset(value, -1, sizeof value);
    for (int i = 0; alphabet[i]; ++i)
      value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  }
};

}  // namespace

char* Base64::Decode(const CLibString& text, long& length) const {
  static const DecodeTable table(kAlphabet);
  length = 0;
  const char* in = text.c_str();
  size_t n = static_cast<size_t>(text.GetLength());
  char* out = static_cast<char*>(AllocCoderBuffer(n * 6 / 8 + 2));
  if (!out) return nullptr;

  size_t count = 0;
  uint32_t bits = 0;
  int held = 0;
  for (size_t i = 0; i < n; ++i) {
    const int value = table.value[static_cast<unsigned char>(in[i])];
    if (value < 0) {
      FreeCoderBuffer(out);
      return nullptr;
    }
    bits = (bits << 6) | static_cast<uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out[count++] = static_cast<char>(bits >> held);
    }
  }
  // A lone character after whole groups of four still gives a byte: its six bits, high.
  if (n % 4 == 1) out[count++] = static_cast<char>((bits & 63) << 2);
  out[count] = '\0';
  length = static_cast<long>(count);
  return out;
}
