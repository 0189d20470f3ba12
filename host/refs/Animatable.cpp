/*
 * Supplies the neutral answers an object gives until a subclass overrides them: zero identifiers,
 * no sub-animatables, no interface, and cache and editing hooks that do nothing.
 */
#include "host/refs/Animatable.h"

Animatable::Animatable() = default;
Animatable::~Animatable() = default;

void Animatable::GetClassName(WStr& s) const { s = L"Animatable"; }
Class_ID Animatable::ClassID() { return Class_ID(0, 0); }
SClass_ID Animatable::SuperClassID() { return 0; }
// The virtual destructor makes this run the most derived one.
void Animatable::DeleteThis() { delete this; }
void Animatable::FreeCaches() {}
int Animatable::NumSubs() { return 0; }
Animatable* Animatable::SubAnim(int) { return nullptr; }
WStr Animatable::SubAnimName(int) { return WStr(); }
void* Animatable::GetInterface(ULONG) { return nullptr; }
void Animatable::BeginEditParams(IObjParam*, ULONG, Animatable*) {}
void Animatable::EndEditParams(IObjParam*, ULONG, Animatable*) {}
