#include "platform/ui/Shadow.h"

// Shadow is plain data read by Text and Image; this file keeps the one-pair-per-class layout.
