// The thirty span blitters: the operation, direction and mapping of each.
#include "kelvo/draw/blit_ops.h"
#include "kelvo/draw/blit_walk.h"
#include "kelvo/kelvo.h"

namespace {

using kelvo::draw::BlitSpan;
using kelvo::draw::CopyOp;
using kelvo::draw::Direction;
using kelvo::draw::Mapping;
using kelvo::draw::RopOp;
using kelvo::draw::ShadeOp;
using kelvo::draw::StippleOp;
using kelvo::draw::TblOp;

// The triple on each line below fixes operation, direction and mapping at compile time, so the row
// loops only test what the span itself holds.
constexpr Direction kLtr = Direction::kLeftToRight;
constexpr Direction kMirror = Direction::kMirrored;
constexpr Mapping kDirect = Mapping::kDirect;
constexpr Mapping kScaled = Mapping::kScaled;
constexpr Mapping kDots = Mapping::kDots;

}  // namespace

extern "C" {

// The row copy is picked once per call. On return dst has moved past the rows drawn and rows is 0,
// while src is unchanged.
void BlitCopy(PATSPAN* span) {
  if (kelvo::draw::UsesMaskedCopy()) {
    BlitSpan<kelvo::draw::MaskedCopyOp, kLtr, kDirect>(span);
  } else {
    BlitSpan<CopyOp, kLtr, kDirect>(span);
  }
}
// Mirrored, clipRight is the lead: it cuts the start of each source row, and the first visible
// pixel lands in column width - 1.
void BlitCopyMirror(PATSPAN* span) { BlitSpan<CopyOp, kMirror, kDirect>(span); }
void BlitCopyScale(PATSPAN* span) { BlitSpan<CopyOp, kLtr, kScaled>(span); }
void BlitCopyScaleMirror(PATSPAN* span) { BlitSpan<CopyOp, kMirror, kScaled>(span); }
// Dots differ from scaling only above scaleX 256: at 768 a run's pixels land on columns 0, 3, 6
// and the columns between keep their bytes.
void BlitCopyScaleDot(PATSPAN* span) { BlitSpan<CopyOp, kLtr, kDots>(span); }
void BlitCopyScaleDotMirror(PATSPAN* span) { BlitSpan<CopyOp, kMirror, kDots>(span); }

void BlitRop(PATSPAN* span) { BlitSpan<RopOp, kLtr, kDirect>(span); }
void BlitRopMirror(PATSPAN* span) { BlitSpan<RopOp, kMirror, kDirect>(span); }
// Each column must go through the table once. At scaleX 128 a three-pixel run from column 0 ends
// on column 1; a run following with no skip takes that column over before it is written.
void BlitRopScale(PATSPAN* span) { BlitSpan<RopOp, kLtr, kScaled>(span); }
void BlitRopScaleMirror(PATSPAN* span) { BlitSpan<RopOp, kMirror, kScaled>(span); }
void BlitRopScaleDot(PATSPAN* span) { BlitSpan<RopOp, kLtr, kDots>(span); }
void BlitRopScaleDotMirror(PATSPAN* span) { BlitSpan<RopOp, kMirror, kDots>(span); }

void BlitTbl(PATSPAN* span) { BlitSpan<TblOp, kLtr, kDirect>(span); }
void BlitTblMirror(PATSPAN* span) { BlitSpan<TblOp, kMirror, kDirect>(span); }
// With srcStep 0 and scaleX above 256, later rows can copy the first, as the table never sees the
// destination.
void BlitTblScale(PATSPAN* span) { BlitSpan<TblOp, kLtr, kScaled>(span); }
void BlitTblScaleMirror(PATSPAN* span) { BlitSpan<TblOp, kMirror, kScaled>(span); }
void BlitTblScaleDot(PATSPAN* span) { BlitSpan<TblOp, kLtr, kDots>(span); }
void BlitTblScaleDotMirror(PATSPAN* span) { BlitSpan<TblOp, kMirror, kDots>(span); }

// The rotated stipple is stored back in the span, and rows with a zero mask byte still rotate it.
void BlitStipple(PATSPAN* span) { BlitSpan<StippleOp, kLtr, kDirect>(span); }
// Mirroring turns the picture but not the stipple, which stays fixed to destination columns.
void BlitStippleMirror(PATSPAN* span) { BlitSpan<StippleOp, kMirror, kDirect>(span); }
void BlitStippleScale(PATSPAN* span) { BlitSpan<StippleOp, kLtr, kScaled>(span); }
void BlitStippleScaleMirror(PATSPAN* span) { BlitSpan<StippleOp, kMirror, kScaled>(span); }
void BlitStippleScaleDot(PATSPAN* span) { BlitSpan<StippleOp, kLtr, kDots>(span); }
void BlitStippleScaleDotMirror(PATSPAN* span) { BlitSpan<StippleOp, kMirror, kDots>(span); }

void BlitShade(PATSPAN* span) { BlitSpan<ShadeOp, kLtr, kDirect>(span); }
void BlitShadeMirror(PATSPAN* span) { BlitSpan<ShadeOp, kMirror, kDirect>(span); }
// Shading twice would darken or shift a column again, so the held column matters here too.
void BlitShadeScale(PATSPAN* span) { BlitSpan<ShadeOp, kLtr, kScaled>(span); }
void BlitShadeScaleMirror(PATSPAN* span) { BlitSpan<ShadeOp, kMirror, kScaled>(span); }
void BlitShadeScaleDot(PATSPAN* span) { BlitSpan<ShadeOp, kLtr, kDots>(span); }
void BlitShadeScaleDotMirror(PATSPAN* span) { BlitSpan<ShadeOp, kMirror, kDots>(span); }

}  // extern "C"
