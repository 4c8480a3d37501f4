#include "platform/render/UiFonts.h"

namespace hideout {

const ImWchar* UiFonts::GlyphRanges() {
    // Latin-1 and the typographic punctuation of written text (’ “ ” – — • … ‹ ›), no more:
    // every face is baked at 48 px into one atlas, which these keep at 1024 x 1024 (Latin
    // Extended-A as well would double it). The game's strings are tested against them.
    static const ImWchar kRanges[] = {
        0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement
        0x2010, 0x2027,  // dashes, quotes, bullets, the ellipsis
        0x2030, 0x203A,  // per mille, primes, single guillemets
        0x20AC, 0x20AC,  // the euro sign
        0,
    };
    return kRanges;
}

}  // namespace hideout
