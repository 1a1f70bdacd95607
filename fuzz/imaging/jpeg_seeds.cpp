// Writes seed files for the JPEG part of the imaging fuzzer into a folder: small JPEG files of
// every kind, each behind the fuzzer's selector byte.
#include <cstdio>
#include <string>
#include <vector>

#include "jpeg_fixtures.h"

using namespace imagingtest;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string folder = argv[1];
    const std::uint8_t selector = std::uint8_t(std::stoi(argv[2]));
    const int width = 37, height = 29;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 37 % 251);
    struct Kind {
        const char* name;
        JpegOptions options;
    };
    std::vector<Kind> kinds(9);
    kinds[0].name = "baseline";
    kinds[1].name = "progressive";
    kinds[1].options.progressive = true;
    kinds[2].name = "h2v1";
    kinds[2].options.lumaV = 1;
    kinds[3].name = "grey";
    kinds[3].options.colour = JpegColour::kGrey;
    kinds[4].name = "cmyk";
    kinds[4].options.colour = JpegColour::kCmyk;
    kinds[5].name = "ycck-progressive";
    kinds[5].options.colour = JpegColour::kYcck;
    kinds[5].options.progressive = true;
    kinds[6].name = "restart";
    kinds[6].options.restartRows = 1;
    kinds[7].name = "arithmetic";
    kinds[7].options.arithmetic = true;
    kinds[8].name = "metadata";
    kinds[8].options.segments = SampleMetadataSegments();
    for (const Kind& kind : kinds) {
        std::vector<std::uint8_t> bytes = MakeJpeg(pixels, width, height, kind.options);
        bytes.insert(bytes.begin(), selector);
        FILE* f = std::fopen((folder + "/jpeg-" + kind.name).c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return 0;
}
