// A global object in a file linked before the records' own file: its constructor runs while
// global constructors are still running, as the program's global objects do.
#include <memory>

#include "tests/framework/ShapeClasses.h"

namespace {

struct StartupProbe {
    StartupSighting seen;
    StartupProbe()
    {
        seen.ringIsShape = RUNTIME_CLASS(CRing)->IsDerivedFrom(RUNTIME_CLASS(CShape));
        seen.ringIsSquare = RUNTIME_CLASS(CRing)->IsDerivedFrom(RUNTIME_CLASS(CSquare));
        seen.ringBaseName = RUNTIME_CLASS(CRing)->m_pBaseClass ? RUNTIME_CLASS(CRing)->m_pBaseClass->m_lpszClassName
                                                                : nullptr;
        std::unique_ptr<CObject> made(RUNTIME_CLASS(CRing)->CreateObject());
        if (auto* ring = dynamic_cast<CRing*>(made.get()))
            seen.createdRadius = ring->radius;
    }
} probe;

} // namespace

const StartupSighting& SightingAtStartup() { return probe.seen; }
