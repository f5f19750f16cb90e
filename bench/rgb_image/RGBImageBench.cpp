// The RGB image layer's picture, 2048 x 2048 pixels of smooth colours with
// a little noise and an alpha that falls across it:
// - saved through the model's record into the standard writer, and loaded
//   back from the standard reader, beside libpng encoding and decoding the
//   same pixels with the same settings straight into and out of memory;
// - drawn onto a surface of its size at opacity 128, beside a plain copy
//   of its pixels into the surface.
// At the end each is set against its baseline of the same run (saving and
// loading: at most 1.2 aimed for).
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"

#include "RGBImageModel.h"
#include "RGBImageView.h"
#include "qlpim/PlugInManager.h"

namespace {

// Side of the square picture in pixels. Count's per-pixel figure, Encode's header and
// DirectDecode's buffer all assume the picture is exactly kSide x kSide.
constexpr int kSide = 2048;

// Builds one picture, shared by every benchmark, on the first call; the static lambda paints it
// only once. The generator starts from a fixed state, so every run paints the same pixels. grain
// is the state's top three bits (0 to 7). For example, the pixel at x = 100, y = 40 gets 12, 5 and
// 8 plus grain in its first three bytes, and alpha 255 - 6 = 249. Alpha falls from 255 in column 0
// to 128 in the last column.
rgb_image::RGBImageModel& Picture()
{
    static rgb_image::RGBImageModel model;
    static const bool painted = [] {
        const ql::Extent size{kSide, kSide};
        model.SetExtent(&size);
        ql::Image32& image = *model.GetImage();
        uint32_t noise = 1;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const uint32_t grain = noise >> 29;
                uint8_t* pixel = image.rows[y] + 4 * x;
                pixel[0] = static_cast<uint8_t>(x / 8 + grain);
                pixel[1] = static_cast<uint8_t>(y / 8 + grain);
                pixel[2] = static_cast<uint8_t>((x + y) / 16 + grain);
                pixel[3] = static_cast<uint8_t>(255 - x / 16);
            }
        return true;
    }();
    (void)painted;
    return model;
}

// Saves the shared picture once into a byte vector. LoadPicture reads it back through the model,
// and DirectDecode hands the same bytes to libpng unchanged.
std::vector<uint8_t> Record()
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    int version = 0;
    Picture().Write(writer.get(), &version);
    std::vector<uint8_t> bytes(static_cast<size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

// Both counters are inverted iteration rates, so they report seconds rather than a rate. "seconds"
// is the time of one iteration. "per_pixel" divides that time by kSide * kSide; for example, 8 ms
// over 4,194,304 pixels is about 1.9 ns.
void Count(benchmark::State& state)
{
    state.counters["seconds"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_pixel"] = benchmark::Counter(double{kSide} * kSide,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// ---- Saving and loading ----

void SavePicture(benchmark::State& state)
{
    rgb_image::RGBImageModel& model = Picture();
    // Each iteration makes a fresh writer, so every save starts from an empty writer. Creating and
    // destroying the writer is timed along with the save.
    for (auto _ : state) {
        ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
        int version = 0;
        if (!model.Write(writer.get(), &version))
            state.SkipWithError("not written");
        benchmark::DoNotOptimize(writer->GetSize());
    }
    Count(state);
}

void LoadPicture(benchmark::State& state)
{
    // The record is made and copied into the reader before the loop, so only Read is timed.
    const std::vector<uint8_t> record = Record();
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    reader->SetSize(static_cast<int>(record.size()));
    reader->CopyFrom(record.data());
    rgb_image::RGBImageModel model;
    for (auto _ : state) {
        // Rewinding makes every iteration read the record from its start; without it, the second
        // Read would start where the first one stopped.
        reader->Rewind();
        if (!model.Read(reader.get(), 100))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(model.GetImage()->pixels);
    }
    Count(state);
}

// libpng's write callback. The I/O pointer is the vector given to png_set_write_fn, and every
// chunk libpng emits is appended to its end.
void Append(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Encodes with fixed zlib settings and every filter allowed. If libpng raises an error, it jumps
// back to the setjmp; the structs are then destroyed, and out keeps whatever was appended so far.
void Encode(std::vector<uint8_t>& out, const ql::Image32& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_compression_strategy(png, Z_FILTERED);
    png_set_compression_window_bits(png, 15);
    png_set_compression_mem_level(png, 8);
    png_set_compression_buffer_size(png, 8192);
    png_write_info(png, info);
    // Set after png_write_info and before the rows: it tells libpng the rows in memory are in B,
    // G, R, A order, so libpng swaps them into the stream's order.
    png_set_bgr(png);
    png_write_image(png, const_cast<png_bytepp>(image.rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void DirectEncode(benchmark::State& state)
{
    const ql::Image32& image = *Picture().GetImage();
    for (auto _ : state) {
        std::vector<uint8_t> out;
        Encode(out, image);
        benchmark::DoNotOptimize(out.data());
    }
    Count(state);
}

// Read cursor over a datastream: data is its start, and at counts the bytes already handed to
// libpng.
struct Source {
    const uint8_t* data;
    size_t at;
};

// libpng's read callback. It copies the next length bytes from the cursor and advances the cursor
// by that many.
void Take(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// On a libpng error, control returns through the setjmp, the structs are destroyed, and image
// keeps whatever rows were already written.
void Decode(const std::vector<uint8_t>& datastream, ql::Image32& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    Source source{datastream.data(), 0};
    png_set_read_fn(png, &source, Take);
    png_read_info(png, info);
    png_set_bgr(png);
    // Must follow png_set_bgr so the byte-order swap applies to the rows being read.
    png_read_update_info(png, info);
    png_read_image(png, image.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DirectDecode(benchmark::State& state)
{
    const std::vector<uint8_t> record = Record();
    ql::TImage32Buffer picture;
    // Allocated once, outside the loop, so each iteration decodes into the same rows and only the
    // decoding is timed.
    picture.Allocate(kSide, kSide);
    for (auto _ : state) {
        Decode(record, *picture.Get());
        benchmark::DoNotOptimize(picture.Get()->pixels);
    }
    Count(state);
}

// ---- Drawing ----

void DrawAt128(benchmark::State& state)
{
    rgb_image::RGBImageModel& model = Picture();
    rgb_image::RGBImageView view;
    ql::TDrawSurfaceBuffer surface;
    surface.Allocate(kSide, kSide);
    const ql::Rect area{0, 0, kSide, kSide};
    for (auto _ : state) {
        // The whole picture is drawn onto the whole surface, with the same rectangle as source and
        // destination, at opacity 128.
        view.Draw(surface.Get(), &area, &model, &area, 128);
        benchmark::DoNotOptimize(surface.Get()->pixels);
        benchmark::ClobberMemory();
    }
    Count(state);
}

void Copy(benchmark::State& state)
{
    const ql::Image32& image = *Picture().GetImage();
    ql::TDrawSurfaceBuffer surface;
    // The surface stores three bytes per pixel against the image's four. The copy drops each
    // pixel's fourth byte and does no blending, which gives DrawAt128 its floor.
    surface.Allocate(kSide, kSide);
    ql::DrawSurface& target = *surface.Get();
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            const uint8_t* from = image.rows[static_cast<size_t>(y)];
            uint8_t* to = target.rows[static_cast<size_t>(y)];
            for (int x = 0; x < kSide; ++x, from += 4, to += 3) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
        benchmark::DoNotOptimize(target.pixels);
        // Makes the stores to the surface count as observed, so the copy loop cannot be dropped.
        benchmark::ClobberMemory();
    }
    Count(state);
}

// PrintRatios looks runs up by name, so the order of registration does not affect the ratios.
BENCHMARK(DirectEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAt128)->Unit(benchmark::kMillisecond);

// For each pair, divides the run's time per pixel by its baseline's. For example, 2.4 ns for the
// save against 2.0 ns for the encode prints 1.20. The time per pixel is also shown in nanoseconds.
void PrintRatios(const bench_support::CounterReporter& runs)
{
    std::printf("\n2048 x 2048 picture, each against its baseline of this run:\n");
    const struct {
        const char* what;
        const char* run;
        const char* baseline;
        const char* aim;
    } pairs[] = {
        {"save through the record / libpng encode", "SavePicture", "DirectEncode", "at most 1.2"},
        {"load through the record / libpng decode", "LoadPicture", "DirectDecode", "at most 1.2"},
        {"draw at opacity 128 / plain copy", "DrawAt128", "Copy", "per pixel"},
    };
    for (const auto& pair : pairs) {
        const auto run = runs.Of(pair.run, "per_pixel");
        const auto baseline = runs.Of(pair.baseline, "per_pixel");
        // Skips a pair when either run is missing or the baseline's time is zero, so there is no
        // division by zero.
        if (run && baseline && *baseline > 0)
            std::printf("  %-42s %6.2f   %.2f ns a pixel (%s)\n", pair.what, *run / *baseline, *run * 1e9, pair.aim);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintRatios);
}
