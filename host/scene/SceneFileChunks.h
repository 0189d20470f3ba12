// The scene file's chunk identifiers and version, shared by its writer and
// its reader (the layout is described in SceneFile.h).
#pragma once

#include "host/foundation/IOResult.h"

#include <cstdint>

namespace TavloSceneFile {

// Stored chunk ids: never renumber.
constexpr USHORT kSceneChunk = 0x5C00;
constexpr USHORT kVersionChunk = 0x5C01;
constexpr USHORT kObjectChunk = 0x5C02;
constexpr USHORT kClassChunk = 0x5C10;
constexpr USHORT kDataChunk = 0x5C11;
constexpr USHORT kRefsChunk = 0x5C12;
constexpr USHORT kNodeNameChunk = 0x0100;
constexpr USHORT kNodeOffsetChunk = 0x0110;
constexpr USHORT kNodeFlagsChunk = 0x0120;
constexpr USHORT kNodeParentChunk = 0x0130;
constexpr USHORT kMatrixValueChunk = 0x0200;
constexpr USHORT kKeysChunk = 0x0210;  // int32 count, then per key int32 time and 12 floats
constexpr USHORT kRenderParamsChunk = 0x0300;
constexpr USHORT kMeshChunk = 0x0400;       // int32 vertices, int32 faces; 3 floats each; 3 uint32 and uint16 each
constexpr USHORT kMeshMapChunk = 0x0401;    // int32 texture vertices; 3 floats each; 3 uint32 per face
constexpr USHORT kMeshEdgesChunk = 0x0402;  // one byte per face, bits 0-2 its visible edges; only when one is hidden
constexpr USHORT kSplinesChunk = 0x0410;    // int32 steps, int32 splines; each int32 closed, int32 knots, knots
constexpr USHORT kExtrudeChunk = 0x0420;    // float amount, uint32 bit 0 cap start, bit 1 cap end

// Version history of the scene file (the version chunk, first in the scene
// chunk); a reader refuses a version it does not know:
//   1  the only version: the version, then one object chunk per reference
//      target (class, data, references), nodes first. Files written before
//      the extrude modifier had a class ID of its own store it under the
//      default controller's ID with the modifier super class; they are
//      version 1 too and are read as extrudes (BuiltinOf). The class ID
//      changed, not the layout, so the version stayed.
//      The mesh's edge visibility chunk came later as an optional chunk,
//      written only for a mesh with a hidden edge; a reader without it
//      skips it and shows every edge.
constexpr std::int32_t kVersion = 1;
constexpr std::int32_t kNone = -1;

}  // namespace TavloSceneFile
