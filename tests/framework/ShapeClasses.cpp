/*
 * Emits the run-time class record of each test class, linked to its named base.
 */
#include "tests/framework/ShapeClasses.h"

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_DYNCREATE(CRing, CCircle)
IMPLEMENT_DYNAMIC(CSquare, CShape)
IMPLEMENT_DYNCREATE(CSketchDocument, CCmdTarget)
