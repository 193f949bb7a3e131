"""Generators of the cat assets (models, clips, textures, accessories, animator controller)."""
