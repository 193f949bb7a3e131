#pragma once

namespace Engine {

// Where new particles start and which way they fly: a cone along the system's forward (z) axis
// from a disc of `shapeRadius`, a sphere of `shapeRadius` (outwards), or a box of `shapeBoxSize`
// (along forward).
enum class ParticleSystemShapeType { Cone, Sphere, Box };

// Local: particles move with the system's object. World: once emitted they stay where they are
// in the world when the object moves.
enum class ParticleSystemSimulationSpace { Local, World };

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

}  // namespace Engine
