// The fixed parts of the PostScript document: header comments, prolog,
// page start and end, and the trailer.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/drivers/ps_driver.hpp"

namespace kvgl::ps {
namespace {

// Glyph names of codes 32..138 and 160..255 of the document's encoding.
constexpr std::array<std::string_view, 107> kNames32{
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "minus", "period", "slash", "zero", "one",
    "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash",
    "bracketright", "asciicircum", "underscore", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h",
    "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", ".notdef", "dotlessi", "dieresis", "ring",
    "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent", "cedilla"};

// These 96 names fill codes 160..255; with the 32 leading .notdef entries, the 107 names for
// 32..138 and the 21 .notdef entries for 139..159, the vector holds exactly 256 names.
constexpr std::array<std::string_view, 96> kNames160{
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered",
    "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "bullet", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf",
    "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis",
    "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute",
    "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde",
    "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute",
    "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae",
    "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex",
    "idieresis", "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis",
    "divide", "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn",
    "ydieresis"};

// A name of the encoding vector; lines are broken between names.
void put_name(std::string_view name) {
    // Breaking before the slash, at column 70, keeps each name whole on one line.
    PS_BREAK_LINE(70);
    PS_PUT_CHAR('/');
    PS_PUT_TEXT(name);
    PS_PUT_CHAR(' ');
}

// The channel decoder of the colour UnP for channel letter c.
void put_channel(char c) {
    // For each pixel, a channel whose run counter is 1 reads the next byte of org. A byte above
    // 128 sets the counter to its low seven bits and repeats the previous value. Any other byte is
    // doubled, plus one when the result exceeds 128, so 100 gives 201. Otherwise the counter
    // counts down.
    std::string text =
        "ncr 1 eq{org iin get/iin iin 1 add def dup 128 gt^{127 and/ncr exch def}{1 bitshift dup 128 "
        "gt{1 add}if/lsr exch def}^ifelse}{/ncr ncr 1 sub def}ifelse lsr put^";
    // Each call edits a fresh copy, turning every ncr and lsr into that channel's names: 'g' gives
    // ncg and lsg, the variables the colour prolog defines.
    for (std::size_t at = text.find("ncr"); at != std::string::npos; at = text.find("ncr", at + 3))
        text[at + 2] = c;
    for (std::size_t at = text.find("lsr"); at != std::string::npos; at = text.find("lsr", at + 3))
        text[at + 2] = c;
    PS_PUT_TEXT(text);
}

}  // namespace

namespace {

// A header text of the kernel's plot file service (1 creator, 2 user,
// 5 the 24-character time text).
std::string header_text(int code) {
    // The zeroed buffer and the length clamped to 0..64 keep the returned text inside the buffer,
    // whatever length the service reports.
    std::array<char, 64> text{};
    int length = 0;
    PLOT_FILE_HEADER_TEXT(code, text, length);
    return std::string(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 64)));
}

}  // namespace

void PS_PROLOG() {
    PS_STATE& s = ps_state();
    // The colour flag is read once and selects the RGB or grey variants of the colour, pattern and
    // image procedures written below.
    const bool c = s.colour;
    // 1-2: header comments.
    PS_PUT_TEXT("%!PS-Adobe-3.0 EPSF-3.0^%%Title: KVGL-F PostScript file^%%Creator: ");
    PS_PUT_TEXT(header_text(1));
    PS_PUT_TEXT("^%%CreationDate: ");
    PS_PUT_TEXT(header_text(5));
    PS_PUT_TEXT("^%%For: ");
    PS_PUT_TEXT(header_text(2));
    // The box is the sheet, known now: every reader (ghostscript among
    // them, which refuses a box at the end) takes it from the header.
    PS_PUT_TEXT("^%%Pages: (atend)^%%BoundingBox: 0 0 ");
    PS_PUT_INT(s.sheet_width);
    PS_PUT_INT(s.sheet_height);
    // Kv$Ps holds a save of the whole state, so the trailer's restore undoes every definition.
    // Kv$Dict holds the procedures; Kv$Sta opens it after the prolog and Kv$End closes it.
    PS_PUT_TEXT("^%%EndComments^save/Kv$Ps exch def/Kv$Sta{Kv$Dict begin}def^/Kv$Dict 52 dict ");
    // PgSta saves the state as kvag, so PgEnd's restore discards each page's settings and
    // definitions.
    PS_PUT_TEXT("def Kv$Dict begin/Kv$End{end}def^/PgSta{/kvag save def ");
    // 3-4: page start and end.
    PS_PUT_INT(s.left_margin);
    // In landscape the origin moves up by drawable_width plus the bottom margin. The -90 rotation
    // then turns the x axis downward from that edge.
    if (s.landscape) {
        PS_PUT_INT(s.drawable_width + s.bottom_margin);
        PS_PUT_TEXT("translate -90 rotate^");
    } else {
        PS_PUT_INT(s.bottom_margin);
        PS_PUT_TEXT("translate^");
    }
    PS_PUT_TEXT("0.24 dup scale}def/PgEnd{kvag restore");
    // Only with the showpage setting does PgEnd print the page; otherwise it just restores the
    // state.
    if (s.showpage) PS_PUT_TEXT(" showpage");
    PS_PUT_TEXT("}def^");
    // 5: the encoding vector.
    PS_PUT_TEXT("/ISO-Latin-1 [ 32 {/.notdef} repeat^");
    for (std::string_view name : kNames32) put_name(name);
    PS_PUT_TEXT("21 {/.notdef} repeat^");
    for (std::string_view name : kNames160) put_name(name);
    PS_PUT_TEXT("] def^/Fdict ");
    // 6: fonts.
    PS_PUT_TEXT("20 ");
    PS_PUT_TEXT("dict def/FdB{Fdict begin}def Fdict/Gfont ");
    PS_PUT_TEXT("20 ");
    // Sfont takes a matrix and then a font number, the order PS_TEXT writes them, and sets that
    // font scaled by the matrix.
    PS_PUT_TEXT(
        "array put^/Sfont{FdB Gfont exch get findfont exch makefont setfont end}def^/Cfont{FdB/fnum "
        "exch def/nnam exch def");
    // Cfont copies every entry of the base font except FID into a new dictionary, swaps the
    // encoding for ISO-Latin-1, and defines the copy under the new name.
    PS_PUT_TEXT(
        "/bfd exch findfont^def/nfd bfd maxlength dict def bfd{exch dup/FID ne{dup/Encoding^eq{exch "
        "dup length array copy ");
    PS_PUT_TEXT(
        "nfd 3 1 roll put}{exch nfd 3 1 roll put}^ifelse}{pop pop}ifelse}forall nfd/FontName nnam "
        "put Gfont fnum nnam put^");
    PS_PUT_TEXT(
        "nfd/Encoding ISO-Latin-1 put nnam nfd definefont pop end}def^/MfO{FdB Gfont exch get "
        "findfont/bfd exch def");
    // MfO derives an outline font from one already in Gfont, with PaintType 2 and StrokeWidth 50.
    // Its UniqueID is one above the base's, or 1 with room for the extra key when the base has
    // none.
    PS_PUT_TEXT(
        "/fnum exch def/nnam exch def^Gfont fnum nnam put/dlen bfd maxlength 1 add def bfd "
        "dup/UniqueID known^");
    PS_PUT_TEXT(
        "{/UniqueID get 1 add}{pop/dlen dlen 1 add def 1}ifelse/uniqid exch def^/nfd dlen dict def "
        "bfd{exch dup/FID ne");
    PS_PUT_TEXT(
        "{exch nfd 3 1 roll put}{pop pop}^ifelse}forall nfd/FontName nnam put nfd/PaintType 2 put "
        "nfd^/StrokeWidth 50 put ");
    PS_PUT_TEXT("nfd/UniqueID uniqid put nnam nfd definefont pop end}def^");
    // 7: text procedures.
    PS_PUT_TEXT(
        "/NxtP{currentpoint /ynxt exch def /xnxt exch def grestore}def^/GtX{moveto gsave rotate show "
        "NxtP}def^");
    PS_PUT_TEXT(
        "/GaX{moveto gsave rotate 0 exch ashow NxtP}def^/Gtx2{gsave rotate xnxt ynxt moveto rotate "
        "show NxtP}def^/Gax2{gsave rotate");
    // GtxJ and GaxJ move the start back by XjF times the string width, with the extra spacing XoF
    // added for GaxJ, so 0.5 centres the text on the given point.
    PS_PUT_TEXT(
        " xnxt ynxt moveto rotate 0 exch ashow NxtP}def^/GtxJ{moveto /XjF exch def gsave rotate dup "
        "stringwidth pop XjF mul^neg 0 ");
    PS_PUT_TEXT(
        "rmoveto show grestore}def^/GaxJ{moveto /XjF exch def /XoF exch def gsave rotate dup "
        "stringwidth^pop XoF add XjF mul neg");
    PS_PUT_TEXT(
        " 0 rmoveto 0 exch ashow grestore}def^/SlW{setlinewidth}def/SlC{setlinecap}def/SmL{"
        "setmiterlimit}def^");
    // 8: colour.
    PS_PUT_TEXT(c ? "/RGB{setrgbcolor}def^" : "/Gv{setgray}def^");
    // 9-10: lines, paths, arcs and markers.
    PS_PUT_TEXT(
        "/SlJ{setlinejoin}def/Lt1{[] 0 setdash}def^/Ldef{/siz exch def/wid currentlinewidth "
        "def^dup 3 eq{[wid dup siz exch sub]}");
    PS_PUT_TEXT(
        "{dup 4 eq{[siz]}^{dup 5 eq{[siz dup wid sub 0.5 mul dup wid exch]}^{dup 7 eq{[siz dup wid "
        "2 mul sub 3 div dup wid exch 2 ");
    PS_PUT_TEXT(
        "copy]}^{dup 8 eq{[siz 0.5 mul dup dup 0.5 mul exch dup 1.5 mul]}^{[siz 1.5 mul siz 0.5 "
        "mul]}^ifelse}ifelse}ifelse}ifelse}");
    PS_PUT_TEXT(
        "ifelse 0 setdash pop}def^/KvS{newpath moveto}def^/KvV{{rlineto}repeat 1 eq{stroke}if}def^/"
        "KvP{{rlineto}repeat 1 eq");
    PS_PUT_TEXT(
        "{closepath eofill}if}def^/KvR{rmoveto{rlineto}repeat 1 eq{stroke}if}def^/Kv2{{rmoveto 0 0 "
        "rlineto}repeat stroke}def^");
    // GcA starts a new path when its flag is 1, then draws counter-clockwise for 0 and clockwise
    // otherwise.
    PS_PUT_TEXT(
        "/KvE{stroke}def^/GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def^/Mark{gsave [] 0 "
        "setdash^translate 2 div dup scale 0.2");
    PS_PUT_TEXT(
        " SlW newpath^ dup 0 eq{1 SlC 2.0 SlW 0 0 moveto 0 0 rlineto}^{dup 1 eq{ 0 2 moveto 2 -2 "
        "-2 -2 2{lineto}repeat closepath}^");
    PS_PUT_TEXT(
        "{dup 2 eq{ 0 -2 moveto -2 2 2 2 2{lineto}repeat closepath}^{dup 3 eq{ 0 -2 0 2 -2 0 2 0 "
        "2{moveto lineto}repeat}^{dup 4 ");
    PS_PUT_TEXT(
        "eq{-2 -2 2 2 -2 2 2 -2 2{moveto lineto}repeat}^{dup 5 eq{-2 -2 moveto -2 2 2 2 2 -2 "
        "3{lineto}repeat closepath}^{dup 6 eq");
    PS_PUT_TEXT(
        "{-2 0 moveto 0 2 2 0 0 -2 3{lineto}repeat closepath}^{dup 7 eq{-1 -2 moveto -2 -1 -2 1 -1 "
        "2 1 2 2 1 2 -1 1 -2 7^{lineto}");
    PS_PUT_TEXT(
        "repeat closepath}^{0 -2 0 2 -2 0 2 0 -2 -2 2 2 -2 2 2 -2 4{moveto lineto}repeat}^ifelse}"
        "ifelse}ifelse}ifelse}ifelse}");
    PS_PUT_TEXT(
        "ifelse}ifelse}ifelse pop^stroke grestore}def^/Pdict 32 dict def/PdB{Pdict begin}def^/ClP{"
        "closepath gsave eoclip PdB}def ");
    // 11: the pattern and image dictionary.
    PS_PUT_TEXT("Pdict begin^/PxR 300 ");
    // PxR is 300 divided by the rounded value of 300/pixel_size. For example, pixel_size 2 gives
    // 150 and so PxR 2.
    PS_PUT_INT(static_cast<int>(300.0f / s.pixel_size + 0.5f));
    PS_PUT_TEXT("div def^/Ppat [<77afddaf77ffddff><0777777707fffdff><efd7bb6dbbd7effe>^<70afdfaf70777777>");
    PS_PUT_TEXT("<f7f7c1dd1cddc1f7><e3ddbe7f7f7fbedd><e7dbbd7ee7dbbd7e>^");
    PS_PUT_TEXT(
        "<77bbddeeeeddbb77><e0eeeeee0eeeeeee><007f7f7f00f7f7f7><eef5fbf7efdfbf5f>^<77afdfeff7fbfdfa>"
        "<8850225088002200>");
    PS_PUT_TEXT(
        "<f8888888f8000200><1028449244281001>^<8f5020508f888888><08083e22e3223e08><1c22418080804122>"
        "<1824428118244281>^");
    PS_PUT_TEXT("<8844221111224488><1f111111f1111111><ff808080ff080808><110a0408102040a0>^<8850201008040205>");
    PS_PUT_TEXT(
        "<0000000000000000><ffffffffffffffff>] def^/PmX [8 0 0 1 0 0] def/UmX/ImX/SmX 3{matrix "
        "def}repeat^/Urp [");
    // 12-13.
    if (c) PS_PUT_TEXT("1");
    PS_PUT_TEXT("5{1024 string}repeat]def/Upl 5 array def");
    if (c) {
        // The run counters start at 1 and the last values at 0, so the first pixel decoded reads a
        // byte for each channel.
        PS_PUT_TEXT(
            "^/rpat/gpat/bpat 3{1024 string def}repeat^/GiM{true 3 colorimage}def^/ncr/ncg/ncb 3{1 "
            "def}repeat/lsr/lsg/lsb ");
        PS_PUT_TEXT("3{0 def}repeat^/UnP{/org exch def/ind 0 def/iin 0 def nx{bpat ind gpat ind rpat ind^");
        put_channel('r');
        put_channel('g');
        put_channel('b');
        PS_PUT_TEXT("/ind ind 1 add def}repeat}def end^");
    } else {
        // The grey UnP walks the whole byte string. A byte above 128 writes the previous value as
        // many times as its low seven bits; any other byte is decoded as in colour and written
        // once.
        PS_PUT_TEXT(
            "/rpat 1024 string def^/GiM{image}def^/UnP{/ind 0 def{dup 128 gt{127 and{rpat ind lst "
            "put/ind ind 1 add def}^");
        PS_PUT_TEXT(
            "repeat}{1 bitshift dup 128 gt{1 add}if/lst exch def rpat ind lst put^/ind ind 1 add "
            "def}ifelse}forall}def end^");
    }
    // 14-16: pattern tiles, user patterns and images.
    PS_PUT_TEXT("/Fpdf{/ny exch def/ind exch def");
    if (c) PS_PUT_TEXT("/idg exch def/idr exch def");
    PS_PUT_TEXT("^PmX 3 ny put translate 8 PxR mul ny PxR mul scale{8 ny 1 PmX^");
    if (c) PS_PUT_TEXT("Ppat idr get Ppat idg get^");
    PS_PUT_TEXT(
        "Ppat ind get GiM 1 0 translate}repeat end grestore}def^/Fudf{/ny exch def/nx exch def/ind "
        "exch def UmX 0 nx put UmX 3 ny ");
    PS_PUT_TEXT("neg put^translate nx PxR mul ny PxR mul scale");
    if (c)
        PS_PUT_TEXT(
            "/LeN Upl ind get def^/PbT 10/PgT 5/PrT 0 3{ind add Urp exch get 0 LeN getinterval "
            "def}repeat^");
    else
        PS_PUT_TEXT("/PrT Urp ind get 0 Upl ind get^getinterval def");
    PS_PUT_TEXT("{nx ny 8 UmX PrT ");
    if (c) PS_PUT_TEXT("PgT PbT ");
    // UdP decodes a row into the channel strings and copies their first nx bytes into slots ind,
    // ind+5 and ind+10 (only ind in grey). It then records nx in Upl.
    PS_PUT_TEXT("GiM 1 0 translate}repeat end grestore}def^/UdP{PdB/nx exch def UnP/ind exch def");
    if (c)
        PS_PUT_TEXT(" 10 bpat 5 gpat 0 rpat^3{0 nx getinterval exch ind add Urp exch get cvs pop}repeat^");
    else
        PS_PUT_TEXT("^rpat 0 nx getinterval Urp ind get cvs pop ");
    // PxS and PxE wrap image output in a save and restore; PsS also records the matrix that PxW
    // sets again after each row.
    PS_PUT_TEXT("Upl ind nx put end}def^/PxS{/PwS save def PdB}def/PxE{end PwS restore}def^/PsS{PxS ");
    PS_PUT_TEXT(
        "SmX currentmatrix pop}def^/PxW{/nx exch def UnP translate ImX 0 nx put^nx PxR mul PxR scale "
        "nx 1 8 ImX rpat ");
    if (c) PS_PUT_TEXT("gpat bpat ");
    PS_PUT_TEXT("GiM SmX setmatrix}def^/PhP{UnP nx 1 8 ImX rpat ");
    if (c) PS_PUT_TEXT("gpat bpat ");
    PS_PUT_TEXT(
        "GiM 0 -1 translate}def^/PhS{PxS/nx exch def translate scale ImX 0 nx put}def^end^Kv$Sta^%%"
        "EndProlog^");
    // The sheet's size for a reader that shows the document as a page of
    // its own (a viewer, a print queue): a landscape sheet would otherwise
    // be cut to the reader's default portrait page.  A document that
    // includes this one disables the request.
    PS_PUT_TEXT("%%BeginSetup^/setpagedevice where{pop<</PageSize[");
    PS_PUT_INT(s.sheet_width);
    PS_PUT_INT(s.sheet_height);
    PS_PUT_TEXT("]>>setpagedevice}if^%%EndSetup^");
}

void PS_PAGE(int code) {
    PS_STATE& s = ps_state();
    // Any code from 0 to 255 first closes the open page; a code outside that range starts a page
    // without closing one.
    if (code >= 0 && code <= 255) PS_PUT_TEXT("PgEnd^");
    // Code 255 ends the document: the trailer restores the state saved at the start and gives the
    // page count kept here.
    if (code == 255) {
        PS_PUT_TEXT("%%Trailer^");
        PS_PUT_TEXT("Kv$End Kv$Ps restore^");
        PS_PUT_TEXT("%%Pages: ");
        PS_PUT_INT(s.pages);
        PS_PUT_TEXT("^");
        PS_FLUSH();
        return;
    }
    ++s.pages;
    PS_PUT_TEXT("%%Page: ? ");
    PS_PUT_INT(s.pages);
    PS_PUT_TEXT("^PgSta^");
    PS_PUT_CHAR(static_cast<char>('0' + s.line_cap));
    PS_PUT_TEXT(" SlC ");
    PS_PUT_CHAR(static_cast<char>('0' + s.line_join));
    PS_PUT_TEXT(" SlJ ");
    PS_PUT_REAL(s.miter_limit, 3);
    PS_PUT_TEXT("SmL^");
    // PgEnd's restore dropped the previous page's settings, patterns and fonts. The in-force
    // values therefore become ones no request matches and every flag is cleared, so each setting
    // is written again at its next use.
    s.colour_in_force = -1;
    s.line_type_in_force = 999;
    s.width_in_force = -1.0f;
    s.dash_in_force = -1.0f;
    for (PsUserPattern& p : s.patterns) p.written = false;
    s.font_defined.fill(false);
    PS_FLUSH();
}

}  // namespace kvgl::ps
