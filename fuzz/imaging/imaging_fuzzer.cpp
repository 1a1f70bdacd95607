// One fuzzer for the pure image code; the first byte picks what the rest feeds (and for JPEG
// files, the scale).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/cx_image.h"
#include "imaging/cx_mem_file.h"
#include "imaging/gaussian_blur.h"
#include "imaging/image_header.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/jpeg_exif.h"
#include "imaging/pixel_adjust.h"
#include "imaging/resample.h"
#include "imaging/target_size.h"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t U16() { return std::uint32_t(Byte()) << 8 | Byte(); }
};

void Headers(const std::vector<std::uint8_t>& bytes) {
    const ByteReader read = [&](std::uint64_t offset, void* buffer, std::size_t length) {
        if (offset >= bytes.size()) return std::size_t(0);
        const std::size_t n = std::min<std::uint64_t>(length, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        return n;
    };
    DeclaredSize size;
    ReadDeclaredSize(read, &size);
    std::vector<std::uint8_t> segment;
    if (ReadJpegExifSegment(read, &segment)) {
        std::vector<std::uint8_t> copy = bytes;
        InsertJpegSegment(copy, segment);
        if (!HasJpegExifSegment(copy)) __builtin_trap();
    }
}

void Streams(Input& in) {
    CxMemFile memory;
    memory.Open();
    char buffer[512] = {}; // room for the largest Read or Write below
    for (int step = 0; step < 64 && in.at < in.size; ++step) {
        const std::uint8_t op = in.Byte() % 9;
        const std::int32_t value = std::int32_t(in.U16()) - 30000;
        switch (op) {
        case 0:
            memory.Write(buffer, 1 + in.Byte() % 8, std::size_t(in.U16() % 40));
            break;
        case 1:
            memory.Read(buffer, 1 + in.Byte() % 8, std::size_t(in.Byte() % 37));
            break;
        case 2:
            memory.Seek(value * 7, in.Byte() % 4);
            break;
        case 3:
            memory.PutC(in.Byte());
            break;
        case 4:
            memory.GetC();
            break;
        case 5:
            memory.GetS(buffer, std::int32_t(in.Byte() % 300));
            break;
        case 6:
            memory.Error();
            memory.Eof();
            memory.Size();
            memory.Tell();
            break;
        case 7: {
            CxMemFile copy(memory);
            copy.GetC();
        } break;
        case 8:
            memory.Close();
            memory.Open();
            break;
        }
    }
}

void Pixels(Input& in) {
    const int sw = 1 + in.Byte() % 48, sh = 1 + in.Byte() % 48;
    const int dw = 1 + in.Byte() % 64, dh = 1 + in.Byte() % 64;
    const int bytes = in.Byte() % 2 ? 3 : 4;
    std::vector<std::uint8_t> source(std::size_t(sw) * sh * bytes);
    for (auto& b : source)
        b = in.Byte();
    std::vector<std::uint8_t> out(std::size_t(dw) * dh * 4);
    ResampleArgbRows([&](int y) { return source.data() + std::size_t(y) * sw * bytes; }, sw, sh,
                     out.data(), dw, dh, dw * 4, bytes);
    const float radius = float(in.Byte()) / 4.0f;
    PixelPlane plane{out.data(), dw, dh, dw * 4, 4, 1 + in.Byte() % 4};
    GaussianBlur(plane, plane, radius);
    PixelPlane colour{out.data(), dw, dh, dw * 4, 4, 3};
    Sharpen(colour, radius, float(in.Byte()) / 100.0f);
    HueSaturation(colour, in.Byte() % 101, in.Byte() % 101, in.Byte() % 101);
    CxImage image;
    image.CreateFromArray(out.data(), std::uint32_t(dw), std::uint32_t(dh), 32,
                          std::uint32_t(dw) * 4, in.Byte() % 2);
    ShrinkTargetSize(in.U16() << 16 | in.U16(), in.U16() << 16 | in.U16(),
                     in.U16() << 16 | in.U16());
}

ByteReader MemoryReader(const std::vector<std::uint8_t>& bytes) {
    return [&bytes](std::uint64_t offset, void* buffer, std::size_t length) {
        if (offset >= bytes.size()) return std::size_t(0);
        const std::size_t n = std::min<std::uint64_t>(length, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        return n;
    };
}

// The shrink's path: decode at a scale, rows in bands into the resampler, then re-encode with the
// carried segments and decode that again.
void Jpeg(std::uint8_t selector, const std::vector<std::uint8_t>& bytes) {
    CJpegDecoder decoder(MemoryReader(bytes));
    if (!decoder.ReadHeader()) return;
    const std::uint32_t width = decoder.Width(), height = decoder.Height();
    if (width == 0 || height == 0 || std::uint64_t(width) * height > (1u << 20)) return;
    const int denominator = 1 << (selector % 4);
    if (!decoder.Start(denominator)) return;
    const int ow = int(decoder.OutputWidth()), oh = int(decoder.OutputHeight());
    if (std::uint32_t(ow) != JpegScaledSize(width, denominator) ||
        std::uint32_t(oh) != JpegScaledSize(height, denominator))
        __builtin_trap();
    constexpr int kBand = 16;
    std::vector<std::uint8_t> band(std::size_t(ow) * 3 * kBand);
    int top = 0, rows = 0;
    bool clean = true;
    const ArgbRowReader read = [&](int y) -> const std::uint8_t* {
        if (y >= top + rows) {
            top += rows;
            rows = std::min(kBand, oh - top);
            std::uint8_t* lines[kBand];
            for (int i = 0; i < rows; ++i)
                lines[i] = band.data() + std::size_t(i) * ow * 3;
            if (!decoder.ReadRows(lines, rows)) {
                clean = false;
                return nullptr;
            }
        }
        return band.data() + std::size_t(y - top) * ow * 3;
    };
    const int tw = std::max(1, ow / 3), th = std::max(1, oh / 3);
    std::vector<std::uint8_t> small(std::size_t(tw) * th * 4);
    if (!ResampleArgbRows(read, ow, oh, small.data(), tw, th, tw * 4, 3) || !clean ||
        !decoder.Finish())
        return;
    std::vector<std::uint8_t> again;
    if (!EncodeJpeg([&](int y) { return small.data() + std::size_t(y) * tw * 4; }, tw, th, 4,
                    decoder.Segments(), &again))
        __builtin_trap();
    CJpegDecoder check(MemoryReader(again));
    if (!check.ReadHeader() || check.Width() != std::uint32_t(tw) ||
        check.Segments().size() != decoder.Segments().size())
        __builtin_trap();
    for (std::size_t i = 0; i < decoder.Segments().size(); ++i)
        if (check.Segments()[i].payload != decoder.Segments()[i].payload) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Input in{data + 1, size - 1};
    switch (data[0] % 4) {
    case 0:
        Headers(std::vector<std::uint8_t>(data + 1, data + size));
        break;
    case 1:
        Streams(in);
        break;
    case 2:
        Pixels(in);
        break;
    case 3:
        Jpeg(data[0] / 4, std::vector<std::uint8_t>(data + 1, data + size));
        break;
    }
    return 0;
}
