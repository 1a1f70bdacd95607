#!/bin/bash
# ShrinkImageFile of a 24-megapixel JPEG photo to 1,048,576 pixels (1254 x 836) under Wine,
# beside vipsthumbnail and Pillow (draft mode) run natively on the same file, and the same shrink
# through the platform's decoder and encoder. Medians of three runs, each in a fresh process.
# Then ten photos shrunk one after the other against ShrinkImageFiles, and nine preview decodes
# of a 12-megapixel photo against full platform decodes. Prints stage splits, peak memory and
# the ratios.
#   bench/imaging/shrink_compare.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/compare_common.sh"

"$run" "$bench/shrink_bench.exe" make "$(winpath "$work/photo.jpg")" 6000 4000
"$run" "$bench/shrink_bench.exe" make "$(winpath "$work/photo12.jpg")" 4000 3000
echo "photo: 6000 x 4000, $(stat -c %s "$work/photo.jpg") bytes"

# median KEY FILES...: the middle value of KEY over the files.
median() {
    local key=$1
    shift
    for f in "$@"; do value "$key" "$f"; done | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

for i in 1 2 3; do
    "$run" "$bench/shrink_bench.exe" shrink "$(winpath "$work/photo.jpg")" \
        "$(winpath "$work/ours.jpg")" 1048576 >"$work/ours$i.txt"
    "$run" "$bench/shrink_bench.exe" platform "$(winpath "$work/photo.jpg")" \
        "$(winpath "$work/platform.jpg")" 1048576 >"$work/platform$i.txt"
    "$run" "$bench/shrink_bench.exe" stages "$(winpath "$work/photo.jpg")" \
        "$(winpath "$work/stages.jpg")" 1048576 >"$work/stages$i.txt"
    "$run" "$bench/shrink_bench.exe" jpeg_stages "$(winpath "$work/photo.jpg")" \
        "$(winpath "$work/jstages.jpg")" 1048576 >"$work/jstages$i.txt"
    mkdir -p "$work/many"
    "$run" "$bench/shrink_bench.exe" many "$(winpath "$work/photo.jpg")" \
        "$(winpath "$work/many")" 10 1048576 >"$work/many$i.txt"
    "$run" "$bench/shrink_bench.exe" preview "$(winpath "$work/photo12.jpg")" 9 800 600 \
        >"$work/preview$i.txt"
done

# The references, timed around the work only (median of three), with their peak memory.
"$py" - "$work" >"$work/ref.txt" <<'PY'
import resource, statistics, subprocess, sys, time
from PIL import Image
work = sys.argv[1]
src = f"{work}/photo.jpg"

def median(f):
    times = []
    for _ in range(3):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    return statistics.median(times) * 1000

vips = median(lambda: subprocess.run(["vipsthumbnail", src, "-s", "1254x836", "-o",
                                       f"{work}/vips.jpg"], check=True))
vips_rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024

def pillow():
    im = Image.open(src)
    im.draft("RGB", (1254, 836))
    im.convert("RGB").resize((1254, 836), Image.BICUBIC).save(f"{work}/pillow.jpg")

base_rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
pil = median(pillow)
pil_rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print(f"vips_ms {vips:.1f}\nvips_peak_mb {vips_rss:.1f}")
print(f"pillow_ms {pil:.1f}\npillow_peak_growth_mb {pil_rss - base_rss:.1f}")
PY

ours=$(median total_ms "$work"/ours?.txt)
platform=$(median platform_ms "$work"/platform?.txt)
vips=$(value vips_ms "$work/ref.txt")
pil=$(value pillow_ms "$work/ref.txt")
growth=$(median peak_working_set_growth_mb "$work"/ours?.txt)
echo "ShrinkImageFile (in process, Wine): $ours ms; peak working set growth $growth MB (goal <= 32 MiB)"
echo "  stages with the bundled codec: scale $(value scale "$work/jstages1.txt")," \
    "decode $(median decode_ms "$work"/jstages?.txt) ms," \
    "resample $(median resample_ms "$work"/jstages?.txt) ms (decode + resample in one pass" \
    "$(median decode_resample_ms "$work"/jstages?.txt) ms), encode $(median encode_ms "$work"/jstages?.txt) ms"
echo "The platform path (its decoder, our resampler, its encoder): $platform ms"
echo "  stages: decode $(median decode_ms "$work"/stages?.txt) ms," \
    "resample $(median resample_ms "$work"/stages?.txt) ms, encode $(median encode_ms "$work"/stages?.txt) ms"
echo "vipsthumbnail (native, own process): $vips ms, peak $(value vips_peak_mb "$work/ref.txt") MB"
echo "Pillow draft + BICUBIC + save (native): $pil ms, peak growth $(value pillow_peak_growth_mb "$work/ref.txt") MB"
echo "ratio ours / vipsthumbnail: $(ratio "$ours" "$vips") (goal <= 0.8)"
echo "ratio ours / Pillow draft: $(ratio "$ours" "$pil") (goal <= 1.0)"
echo "ratio ours / the platform path: $(ratio "$ours" "$platform")"
sequential=$(median sequential_ms "$work"/many?.txt)
parallel=$(median parallel_ms "$work"/many?.txt)
echo "ten photos: one after the other $sequential ms, ShrinkImageFiles $parallel ms" \
    "(CPU $(median parallel_cpu_ms "$work"/many?.txt) ms, $(nproc) cores)" \
    "-> ratio $(ratio "$parallel" "$sequential") (goal <= 0.6)"
preview=$(median preview_ms "$work"/preview?.txt)
full=$(median platform_full_ms "$work"/preview?.txt)
echo "nine 12 MP decodes for 800 x 600: $preview ms (width $(value preview_width "$work/preview1.txt"))," \
    "nine full platform decodes $full ms -> ratio $(ratio "$preview" "$full") (goal <= 0.25)"
