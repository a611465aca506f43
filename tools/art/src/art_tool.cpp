// Turns the source art in assets/art into the intro's data files and desktop previews.
//   art_tool font  <font.txt> <data_dir> <preview_dir>
//   art_tool logo  <emblem.txt> <data_dir> <preview_dir>
//   art_tool end   <end_picture.ppm> <data_dir> <preview_dir>
//   art_tool title <title_letters.ppm> <data_dir> <preview_dir>
#include <cstdio>
#include <exception>
#include <string>

#include "data_source.h"
#include "emblem_outlines.h"
#include "end_palette.h"
#include "glyph_shader.h"
#include "glyph_sheet.h"
#include "palette_mapping.h"
#include "picture_encoder.h"
#include "png_file.h"
#include "ppm_file.h"
#include "previews.h"
#include "reserved_colours.h"
#include "segment_pairing.h"
#include "star_shape_table.h"
#include "title_map.h"
#include "title_painter.h"

namespace {

// Converts one drawing per run. main picks a maker by the command word; the maker reads its
// source, turns it into data, writes that to data_dir and then puts PNG previews into preview_dir.
// Errors thrown as std::exception on the way reach main, which prints them and returns 1, while a
// wrong command line ends here with 2. Because the data goes out before the previews, a failing
// preview leaves the new data in place.
int usage() {
    std::fprintf(stderr,
                 "usage: art_tool font  <font.txt> <data_dir> <preview_dir>\n"
                 "       art_tool logo  <emblem.txt> <data_dir> <preview_dir>\n"
                 "       art_tool end   <end_picture.ppm> <data_dir> <preview_dir>\n"
                 "       art_tool title <title_letters.ppm> <data_dir> <preview_dir>\n");
    return 2;
}

void make_font(const std::string& sheet, const std::string& data_dir, const std::string& preview_dir) {
    const std::vector<uint8_t> records = build_font(read_glyph_sheet(sheet));
    write_font_source(data_dir, "assets/art/font.txt", records);
    // Starts as zeroes, so entries that place_reserved_colours does not set stay 0 in the preview.
    DacPalette palette{};
    place_reserved_colours(palette);
    write_png(preview_dir + "/font.png", scaled(font_preview(records, palette), 3));
}

// The same star_segments() serves the pairing, the morph preview and the frame count; with another
// star in one of them, they would no longer describe the same morph.
void make_logo(const std::string& outlines, const std::string& data_dir, const std::string& preview_dir) {
    const std::vector<SourceSegment> logo = pair_with_star(star_segments(),
                                                           outline_edges(read_emblem_outlines(outlines)));
    write_logo_source(data_dir, "assets/art/emblem.txt", logo);
    write_png(preview_dir + "/emblem.png", scaled(emblem_preview(logo), 3));
    write_png(preview_dir + "/emblem_morph.png", scaled(morph_preview(star_segments(), logo, 16), 2));
    // The largest coordinate step between star and logo is the frame count, so the one coordinate
    // with the longest way to go sets the length of the whole morph.
    std::printf("logo_shape: morph takes %d frames\n", largest_coordinate_step(star_segments(), logo));
}

void make_end_picture(const std::string& drawing, const std::string& data_dir, const std::string& preview_dir) {
    // Mapping, encoding and preview share this one palette, so an index means the same colour in
    // all three.
    const DacPalette palette = end_palette();
    const IndexedImage image = map_to_palette(read_ppm(drawing), palette, end_colour_count, "end picture");
    const std::vector<uint8_t> encoded = encode_picture(image, palette);
    write_picture_source(data_dir, "end_picture", "assets/art/end_picture.svg",
                         "End picture: a hand holding a labelled disk, colours 0 to 3.", encoded);
    write_png(preview_dir + "/end_picture.png", scaled(to_rgb(image, palette), 2));
    std::printf("end_picture: %zu code bytes\n", picture_code_bytes(encoded));
}

void make_title_picture(const std::string& drawing, const std::string& data_dir, const std::string& preview_dir) {
    // A constant, so a second run on the same drawing cannot differ through the seed.
    constexpr uint32_t square_seed = 0x50494C4Du;
    // The palette comes out of the painting here, unlike the end picture's, so encoding and
    // preview must both take it from art.
    const TitleArt art = paint_title(read_title_map(read_ppm(drawing)), square_seed);
    const std::vector<uint8_t> encoded = encode_picture(art.image, art.palette);
    write_picture_source(data_dir, "title_picture", "assets/art/title_letters.svg",
                         "Title picture: the intro's name in graffiti letters on a violet ground.", encoded);
    write_png(preview_dir + "/title_picture.png", scaled(to_rgb(art.image, art.palette), 2));
    std::printf("title_picture: %zu code bytes, %d colours\n", picture_code_bytes(encoded), art.colours);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before argv[1] is made into a string.
    if (argc < 2) return usage();
    const std::string command = argv[1];
    try {
        // The five arguments are the program, the command and three paths. A known command with
        // another count falls through to usage() and returns 2, like an unknown one.
        if (command == "font" && argc == 5) make_font(argv[2], argv[3], argv[4]);
        else if (command == "logo" && argc == 5) make_logo(argv[2], argv[3], argv[4]);
        else if (command == "end" && argc == 5) make_end_picture(argv[2], argv[3], argv[4]);
        else if (command == "title" && argc == 5) make_title_picture(argv[2], argv[3], argv[4]);
        else return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}
