// ShrinkImageFile on a photo: its total time and peak memory, and the time of each stage.
//   shrink_bench make PHOTO.jpg WIDTH HEIGHT   writes a photo-like JPEG
//   shrink_bench shrink SOURCE DEST BUDGET     one ShrinkImageFile: time and peak memory
//   shrink_bench stages SOURCE DEST BUDGET     the platform path: its decode, resample and encode
//   shrink_bench jpeg_stages SOURCE DEST BUDGET  the bundled codec's path, stage by stage
//   shrink_bench platform SOURCE DEST BUDGET   the shrink through the platform decoder and encoder
//   shrink_bench many SOURCE FOLDER COUNT BUDGET  COUNT copies one after the other, then at once
//   shrink_bench preview SOURCE COUNT W H      COUNT decodes for W x H against full platform ones
//   shrink_bench pixels SOURCE RAW              the decoded pixels as raw B, G, R, A
// bench/shrink_compare.sh runs it beside two native reference programs and prints ratios.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench_util.h"
#include "frame/gdiplus_startup.h"
#include "imaging/bitmap_file.h"
#include "imaging/file_reader.h"
#include "imaging/image_encoder.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/resample_bitmap.h"
#include "imaging/shrink.h"
#include "imaging/shrink_jpeg.h"
#include "imaging/shrink_many.h"
#include "imaging/target_size.h"

namespace {

int Make(const std::wstring& path, int width, int height) {
    EnsureGdiplus();
    std::vector<std::uint8_t> pixels = bench::PhotoPixels(width, height, 1);
    Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB, pixels.data());
    return SaveBitmapToFile(bitmap, path) ? 0 : 1;
}

int Shrink(const std::wstring& source, const std::wstring& destination, std::uint32_t budget) {
    EnsureGdiplus(); // its own memory is not the shrink's
    const bench::Memory before = bench::ProcessMemory();
    const double start = bench::NowMs();
    const int result = ShrinkImageFile(source, destination, budget);
    const double total = bench::NowMs() - start;
    const bench::Memory after = bench::ProcessMemory();
    std::printf("result %d\ntotal_ms %.1f\n", result, total);
    std::printf("baseline_working_set_mb %.1f\npeak_working_set_mb %.1f\npeak_pagefile_mb %.1f\n",
                before.workingSetMb, after.peakWorkingSetMb, after.peakPagefileMb);
    std::printf("peak_working_set_growth_mb %.1f\npeak_pagefile_growth_mb %.1f\n",
                after.peakWorkingSetMb - before.workingSetMb,
                after.peakPagefileMb - before.peakPagefileMb);
    return result == 1 ? 0 : 1;
}

// The platform's own JPEG encoder, as every save used before the bundled one.
bool SaveWithPlatform(Gdiplus::Image& bitmap, const std::wstring& path) {
    CLSID encoder;
    return FindEncoderForPath(path, &encoder) >= 0 &&
           bitmap.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

int Stages(const std::wstring& source, const std::wstring& destination, std::uint32_t budget) {
    EnsureGdiplus();
    double t = bench::NowMs();
    BitmapPtr photo = LoadBitmapFileWithPlatform(source);
    const double decode = bench::NowMs() - t;
    if (!IsUsableBitmap(photo.get())) return 1;
    const double peakAfterDecode = bench::ProcessMemory().peakWorkingSetMb;
    const ImageSize size = ShrinkTargetSize(photo->GetWidth(), photo->GetHeight(), budget);
    t = bench::NowMs();
    BitmapPtr small = CreateArgbBitmap(int(size.width), int(size.height));
    CopyImageMetadata(*photo, *small);
    const bool resampled = ResampleBitmapInto(*photo, *small);
    const double resample = bench::NowMs() - t;
    const double peakAfterResample = bench::ProcessMemory().peakWorkingSetMb;
    photo.reset();
    t = bench::NowMs();
    const bool saved = SaveWithPlatform(*small, destination);
    const double encode = bench::NowMs() - t;
    std::printf("source_format 0x%x\n",
                unsigned(LoadBitmapFileWithPlatform(source)->GetPixelFormat()));
    std::printf("peak_after_decode_mb %.1f\npeak_after_resample_mb %.1f\n", peakAfterDecode,
                peakAfterResample);
    std::printf("target %ux%u\ndecode_ms %.1f\nresample_ms %.1f\nencode_ms %.1f\n", size.width,
                size.height, decode, resample, encode);
    return resampled && saved ? 0 : 1;
}

int Platform(const std::wstring& source, const std::wstring& destination, std::uint32_t budget) {
    EnsureGdiplus();
    const double start = bench::NowMs();
    BitmapPtr photo = LoadBitmapFileWithPlatform(source);
    if (!IsUsableBitmap(photo.get())) return 1;
    const ImageSize size = ShrinkTargetSize(photo->GetWidth(), photo->GetHeight(), budget);
    BitmapPtr small = CreateArgbBitmap(int(size.width), int(size.height));
    const bool done = ResampleBitmapInto(*photo, *small) && SaveWithPlatform(*small, destination);
    std::printf("platform_ms %.1f\n", bench::NowMs() - start);
    return done ? 0 : 1;
}

// The bundled codec's path: the scaled decode alone (rows thrown away), decode and resample in
// one pass as the shrink runs them, and the encode.
int JpegStages(const std::wstring& source, const std::wstring& destination, std::uint32_t budget) {
    EnsureGdiplus();
    double t = bench::NowMs();
    int denominator = 0;
    {
        UniqueFile file = OpenFileForReading(source);
        CJpegDecoder decoder(FileByteReader(file.get()));
        if (!decoder.ReadHeader()) return 1;
        const ImageSize size = ShrinkTargetSize(decoder.Width(), decoder.Height(), budget);
        denominator = JpegScaleFor(decoder.Width(), decoder.Height(), size.width, size.height);
        if (!decoder.Start(denominator)) return 1;
        std::vector<std::uint8_t> row(std::size_t(decoder.OutputWidth()) * 3);
        std::uint8_t* rows[1] = {row.data()};
        for (std::uint32_t y = 0; y < decoder.OutputHeight(); ++y)
            if (!decoder.ReadRows(rows, 1)) return 1;
        decoder.Finish();
    }
    const double decode = bench::NowMs() - t;
    t = bench::NowMs();
    ShrunkJpeg shrunk;
    if (ShrinkJpegFile(source, budget, &shrunk) != JpegShrink::kShrunk) return 1;
    const double decodeResample = bench::NowMs() - t;
    t = bench::NowMs();
    const bool saved = SaveShrunkJpeg(shrunk, destination);
    const double encode = bench::NowMs() - t;
    std::printf("scale 1/%d\ndecode_ms %.1f\ndecode_resample_ms %.1f\nresample_ms %.1f\n"
                "encode_ms %.1f\n",
                denominator, decode, decodeResample, decodeResample - decode, encode);
    return saved ? 0 : 1;
}

int Many(const std::wstring& source, const std::wstring& folder, int count, std::uint32_t budget) {
    EnsureGdiplus();
    std::vector<ShrinkFileJob> jobs;
    for (int i = 0; i < count; ++i) {
        const std::wstring copy = folder + L"\\photo" + std::to_wstring(i) + L".jpg";
        if (!CopyFileW(source.c_str(), copy.c_str(), FALSE)) return 1;
        jobs.push_back({copy, folder + L"\\small" + std::to_wstring(i) + L".jpg"});
    }
    double t = bench::NowMs();
    for (const ShrinkFileJob& job : jobs)
        if (ShrinkImageFile(job.source, job.destination, budget) != 1) return 1;
    const double sequential = bench::NowMs() - t;
    // CPU time beside wall time shows whether the workers really ran at once.
    auto cpuMs = [] {
        FILETIME created, exited, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        auto ms = [](const FILETIME& f) {
            return double(std::uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e4;
        };
        return ms(kernel) + ms(user);
    };
    const double cpuBefore = cpuMs();
    t = bench::NowMs();
    int calls = 0;
    const ShrinkManyResult result = ShrinkImageFiles(jobs, budget, [&](int, int) { ++calls; });
    const double parallel = bench::NowMs() - t;
    std::printf("sequential_ms %.1f\nparallel_ms %.1f\nparallel_cpu_ms %.1f\nprogress_calls %d\n"
                "first_failed %d\n",
                sequential, parallel, cpuMs() - cpuBefore, calls, result.firstFailed);
    return result.firstFailed < 0 ? 0 : 1;
}

int Preview(const std::wstring& source, int count, int width, int height) {
    EnsureGdiplus();
    double t = bench::NowMs();
    unsigned shown = 0;
    for (int i = 0; i < count; ++i)
        shown =
            LoadBitmapFileForSize(source, std::uint32_t(width), std::uint32_t(height))->GetWidth();
    const double scaled = bench::NowMs() - t;
    t = bench::NowMs();
    for (int i = 0; i < count; ++i)
        LoadBitmapFileWithPlatform(source)->GetWidth();
    const double full = bench::NowMs() - t;
    std::printf("preview_width %u\npreview_ms %.1f\nplatform_full_ms %.1f\n", shown, scaled, full);
    return 0;
}

int Pixels(const std::wstring& source, const std::wstring& raw) {
    BitmapPtr photo = LoadBitmapFile(source);
    if (!IsUsableBitmap(photo.get())) return 1;
    const int w = int(photo->GetWidth()), h = int(photo->GetHeight());
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4);
    {
        CBitmapLock lock(*photo, Gdiplus::ImageLockModeRead);
        for (int y = 0; y < h; ++y)
            std::memcpy(&bytes[std::size_t(y) * w * 4], lock.Row(y), std::size_t(w) * 4);
    }
    std::printf("%d %d\n", w, h);
    return bench::WriteRaw(raw, bytes) ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"make" && argc == 5) return Make(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    if (mode == L"shrink" && argc == 5)
        return Shrink(argv[2], argv[3], std::uint32_t(_wtoi64(argv[4])));
    if (mode == L"stages" && argc == 5)
        return Stages(argv[2], argv[3], std::uint32_t(_wtoi64(argv[4])));
    if (mode == L"jpeg_stages" && argc == 5)
        return JpegStages(argv[2], argv[3], std::uint32_t(_wtoi64(argv[4])));
    if (mode == L"platform" && argc == 5)
        return Platform(argv[2], argv[3], std::uint32_t(_wtoi64(argv[4])));
    if (mode == L"many" && argc == 6)
        return Many(argv[2], argv[3], _wtoi(argv[4]), std::uint32_t(_wtoi64(argv[5])));
    if (mode == L"preview" && argc == 6)
        return Preview(argv[2], _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]));
    if (mode == L"pixels" && argc == 4) return Pixels(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: shrink_bench make|shrink|stages|jpeg_stages|platform|many|preview|pixels"
                 " ...\n");
    return 2;
}
