// The engine's own skeletal-animation layer for animated portraits: an atlas of
// picture regions, skeleton data (bones, slots, attachments, animations), posed
// skeletons and an animation state that plays and mixes animations. Files are read
// through the engine's whole-file callback and page textures come from its page
// callback (SkeletalCallbacks.h). Every reader refuses a bad file whole, with one
// message naming the file and the fault.
//
// Atlas file ("skeleton.atlas"), plain text, one record per line, fields split by
// spaces or tabs; blank lines and lines starting with '#' are skipped:
//   page <image> <width> <height> <filter> <repeat>
//       filter: nearest | linear; repeat: none | x | y | xy. Sizes 1..65536.
//   region <name> <x> <y> <width> <height> <rotate> <origWidth> <origHeight> <offsetX> <offsetY> <index>
//       Belongs to the page above it. x, y, width, height: the stored rectangle in
//       pixels from the page's top left, inside the page. rotate 1: stored turned a
//       quarter turn clockwise (the picture is height wide and width tall).
//       origWidth/origHeight: the picture before its blank borders were cut;
//       offsetX/offsetY: where the cut picture sits in it, from its bottom left.
//       index: -1 for none, else a frame number.
//
// Skeleton file ("skeleton.json"), a JSON object; absent numbers take the default
// shown; every number is finite and bounded (coordinates within 1e6, scales 1e4):
//   "bones": [ { "name", "parent" (an earlier bone; only the first bone has none),
//                "length": 0, "x": 0, "y": 0, "rotation": 0 (degrees, counter-
//                clockwise), "scaleX": 1, "scaleY": 1, "shearX": 0, "shearY": 0,
//                "inherit": "normal" | "onlyTranslation" | "noRotation" | "noScale" } ]
//   "slots": [ { "name", "bone", "attachment" (setup attachment or null),
//                "blend": "normal" | "additive" | "multiply" | "screen" } ]   draw order
//   "attachments": [ the default skin, each { "slot", "name", "region" (atlas region,
//                default the name), "type": "region" | "mesh", ... } ]
//       region: "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "width",
//               "height" (default the region's original size); a quad centred on
//               (x, y) in the bone's frame.
//       mesh:   "uvs": [u, v, ...] within the picture (0..1, v down), one pair per
//               vertex; "triangles": [vertex indices, three per triangle];
//               either "vertices": [x, y, ...] in the slot bone's frame, or
//               "weights": [ per vertex [ [bone index, x, y, weight], ... ] ].
//   "animations": { "<name>": {
//       "bones": { "<bone>": { "rotate": [ {"time", "angle", "curve"} ],
//                              "translate" | "scale" | "shear": [ {"time", "x", "y", "curve"} ] } },
//       "slots": { "<slot>": { "attachment": [ {"time", "name" (or null)} ] } } } }
//       Times in seconds, never decreasing. Rotate, translate and shear add to the
//       setup value, scale multiplies it. "curve" (to the next frame): "linear"
//       (default), "stepped", or [cx1, cy1, cx2, cy2], a cubic from (0,0) to (1,1)
//       with cx1, cx2 within 0..1. Other timeline kinds are skipped with one message.
//       The animation lasts until its last key: looping, it wraps there, so its last
//       key is where the loop returns to the first. Before a timeline's first key
//       that key's value holds. Keyed attachments must exist for their slot.
//
// Each apply starts from the setup pose, so whatever an animation does not key
// stays at its setup value.
#pragma once

#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/skeletal/SkeletalAtlas.h"
#include "platform/skeletal/SkeletalSkeleton.h"
#include "platform/skeletal/SkeletalSkeletonData.h"
#include "platform/skeletal/SkeletalSkeletonJson.h"
