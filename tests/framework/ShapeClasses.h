#pragma once
// A small class tree with run-time class records, for the run-time class tests.

#include "platform/framework/CmdTarget.h"

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)

public:
    virtual int Corners() const = 0;
};

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)

public:
    int Corners() const override { return 0; }
    int radius = 7;
};

class CRing : public CCircle {
    DECLARE_DYNCREATE(CRing)

public:
    int inner = 3;
};

class CSquare : public CShape {
    DECLARE_DYNAMIC(CSquare)

public:
    explicit CSquare(int side) : side(side) { }
    int Corners() const override { return 4; }
    int side;
};

// A command target created by its record, as document templates create documents and views.
class CSketchDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CSketchDocument)
};

// What a global constructor saw of the records before main started.
struct StartupSighting {
    bool ringIsShape = false;
    bool ringIsSquare = true;
    const char* ringBaseName = nullptr;
    int createdRadius = -1;
};
const StartupSighting& SightingAtStartup();
