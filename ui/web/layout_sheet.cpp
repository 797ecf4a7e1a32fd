// Writes the page's layout sheet from the control table, so that the form is
// placed by CSS alone, before any script has run:
//     layout_sheet OUTPUT.css
// Every position and size is in ems of the form's font: the design font is
// 12 CSS px, 1/180 of an inch, so one em is 180 twips and a single font-size
// on the form scales every control by the page's factor. The view sets a
// frame's or the form's width as --Name-width, in twips.

#include "ui/controls.h"
#include "ui/font_scale.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ui::Control;
using ui::ControlId;
using ui::ControlKind;

constexpr int twipsPerEm = static_cast<int>(ui::twipsPerInch * ui::designFontPoints / ui::pointsPerInch);
static_assert(twipsPerEm == 180);

// A length of twips, a number or a var(), in ems; rounded to whole pixels
// where the browser can, as the desktop windows round each edge.
std::string length(const std::string& twips, bool rounded)
{
    const bool isNumber = twips.find_first_not_of("0123456789") == std::string::npos;
    const std::string ems = (isNumber ? twips + "em" : "(" + twips + ") * 1em") + " / " + std::to_string(twipsPerEm);
    return rounded ? "round(" + ems + ", 1px)" : ems;
}

std::string widthTwips(const Control& c)
{
    return "var(--" + std::string(c.name) + "-width, " + std::to_string(c.widthTwips) + ")";
}

// Frames sit directly in the form in the markup (so that Tab reaches them in
// the table's order): one is placed by its containers' offsets added to its
// own, each rounded where it falls. Other controls sit in their container.
std::string offset(const Control& c, int Control::*edge, bool rounded)
{
    std::string sum = length(std::to_string(c.*edge), rounded);
    if (c.kind == ControlKind::frame) {
        for (const Control* outer = &ui::control(c.container); outer->id != ControlId::Form1;
             outer = &ui::control(outer->container))
            sum += " + " + length(std::to_string(outer->*edge), rounded);
    }
    return "calc(" + sum + ")";
}

// A frame's size is its own; where edges round, another control's runs
// from its rounded edge to the rounded edge beyond it, so that one ending at its frame's edge
// still does at every factor.
std::string extent(const Control& c, int Control::*start, const std::string& sizeTwips, bool rounded)
{
    if (c.kind == ControlKind::frame || !rounded)
        return "calc(" + length(sizeTwips, rounded) + ")";
    const std::string from = std::to_string(c.*start);
    return "calc(" + length(from + " + " + sizeTwips, rounded) + " - " + length(from, rounded) + ")";
}

void writeRules(std::ostream& out, bool rounded, const char* indent)
{
    for (const Control& c : ui::controls) {
        out << indent << '#' << c.name << " {";
        if (c.kind == ControlKind::form) {
            out << " width: calc(" << length(widthTwips(c), rounded) << ");"
                << " height: calc(" << length(std::to_string(c.heightTwips), rounded) << ");";
        } else {
            out << " left: " << offset(c, &Control::leftTwips, rounded) << ';'
                << " top: " << offset(c, &Control::topTwips, rounded) << ';'
                << " width: " << extent(c, &Control::leftTwips, widthTwips(c), rounded) << ';'
                << " height: " << extent(c, &Control::topTwips, std::to_string(c.heightTwips), rounded) << ';';
        }
        out << " }\n";
    }
}

std::string sheet()
{
    const Control& form = ui::control(ControlId::Form1);
    const std::string designFont = std::to_string(twipsPerEm / ui::twipsPerPixelAt96Dpi) + "px";
    std::ostringstream out;
    const double formWidthEms = static_cast<double>(form.widthTwips) / twipsPerEm;
    constexpr int minimumViewportPixels = 100;
    const std::string pageFactorFont = "max(" + designFont + ", 1rem)";
    out << "/* Form1's layout, written from ui/controls.h by layout_sheet. */\n\n"
        // The page's factor: the page's font over the design font, never
        // below 1, but shrunk where the viewport is narrower than the form.
        // Without min() and max() the page's script sets the same factor
        // from --design-width.
        << "#Form1, #errorBox {\n"
        << "    --design-width: " << form.widthTwips / ui::twipsPerPixelAt96Dpi << ";\n"
        << "    font-size: " << designFont << ";\n"
        << "    /* stylelint-disable-next-line plugin/no-unsupported-browser-features -- the line above, or page.js, serves browsers without max() */\n"
        << "    font-size: " << pageFactorFont << ";\n"
        << "}\n\n"
        // The viewport is narrower than the form where it is narrower than
        // the form at the design font or at the page's (a media query's em
        // is the page's font); only there does its width count. Not in a
        // viewport too small to show a form at all, such as the few pixels
        // Chromium's full-page screenshot passes through: the form would
        // be laid out anew for nothing.
        << "@media (min-width: " << minimumViewportPixels << "px) and (max-width: "
        << form.widthTwips / ui::twipsPerPixelAt96Dpi << "px), (min-width: " << minimumViewportPixels
        << "px) and (max-width: " << formWidthEms << "em) {\n"
        << "    #Form1, #errorBox {\n"
        << "        /* stylelint-disable-next-line plugin/no-unsupported-browser-features -- page.js serves browsers without min() */\n"
        << "        font-size: min(" << pageFactorFont << ", calc(100vw * " << twipsPerEm << " / "
        << form.widthTwips << "));\n"
        << "    }\n"
        << "}\n\n";
    writeRules(out, false, "");
    // Each edge rounded where round() works inside calc(). Safari's first
    // round() (15.4 to 16) gives such a sum an absurd size; contain-intrinsic-
    // size: auto, of Safari 17 and of every Chrome and Firefox with round(),
    // keeps those engines on the unrounded rules.
    out << "\n@supports (width: round(1.5px, 1px)) and (contain-intrinsic-size: auto 1px) {\n";
    writeRules(out, true, "    ");
    out << "}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: layout_sheet OUTPUT.css\n", stderr);
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << sheet();
    file.close();
    if (!file) {
        std::fprintf(stderr, "layout_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
}
