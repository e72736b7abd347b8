"""The colour atlas every model shares: an 8 x 8 grid of swatches, each with its base colour, its
glow (emissive, or None) and its metal/roughness. Models map each face into one swatch, so a whole
model is one material and one draw call, and the cure of a robot is one texture swap.

Pure Python: both the Blender scripts and the texture scripts import it."""

GRID = 8          # swatches per row and column
CELL = 32         # pixels per swatch
SIZE = GRID * CELL

# name: (base colour, glow colour or None, metallic, roughness)
SWATCHES = [
    # neutrals and metals
    ("white", "#E8ECF0", None, 0.0, 0.55),
    ("light_grey", "#B4BAC2", None, 0.1, 0.6),
    ("grey", "#7C848E", None, 0.2, 0.6),
    ("dark_grey", "#40464E", None, 0.3, 0.6),
    ("black", "#16181C", None, 0.2, 0.7),
    ("gunmetal", "#2C3238", None, 0.85, 0.35),
    ("steel", "#8E98A4", None, 0.9, 0.3),
    ("chrome", "#D0D6DC", None, 1.0, 0.15),
    # the player
    ("suit_blue", "#2F6FD0", None, 0.1, 0.5),
    ("suit_dark", "#1C2A44", None, 0.2, 0.6),
    ("suit_trim", "#F08A24", None, 0.1, 0.45),
    ("skin", "#C88B68", None, 0.0, 0.7),
    ("visor", "#7FE8FF", "#3FC8F0", 0.3, 0.1),
    ("gun_body", "#3A4350", None, 0.8, 0.3),
    ("gun_glow", "#9CF4FF", "#40E0FF", 0.0, 0.2),
    ("hair", "#2A1E18", None, 0.0, 0.8),
    # the robot, hostile; the cured atlas repaints these eight
    ("robot_shell", "#5A3C3A", None, 0.6, 0.4),
    ("robot_dark", "#241C20", None, 0.5, 0.5),
    ("robot_joint", "#3A3A40", None, 0.9, 0.3),
    ("robot_eye", "#FF3020", "#FF2010", 0.0, 0.2),
    ("robot_panel", "#FF6A20", "#E04010", 0.0, 0.3),
    ("robot_hazard", "#E0B020", None, 0.2, 0.5),
    ("robot_spike", "#8A8E94", None, 0.9, 0.25),
    ("robot_vent", "#100C0C", None, 0.3, 0.7),
    # the quest character, hovercraft, portals, pickups
    ("coat", "#5E7A46", None, 0.0, 0.8),
    ("coat_trim", "#E0C070", None, 0.4, 0.4),
    ("boots", "#3A2A20", None, 0.0, 0.7),
    ("hull_red", "#C8383C", None, 0.4, 0.35),
    ("hull_white", "#E4E0D8", None, 0.2, 0.4),
    ("canopy", "#1E3048", None, 0.6, 0.08),
    ("thruster", "#FFA040", "#FF8020", 0.0, 0.3),
    ("portal_frame", "#48405A", None, 0.7, 0.35),
    ("portal_open", "#B080FF", "#9050FF", 0.0, 0.2),
    ("portal_closed", "#402028", "#300810", 0.2, 0.6),
    ("portal_rune", "#60F0D0", "#30D0B0", 0.0, 0.3),
    ("pickup_health", "#60FF80", "#30E060", 0.0, 0.3),
    ("pickup_energy", "#FFE040", "#FFC000", 0.0, 0.3),
    ("pickup_core", "#80D8FF", "#30A8FF", 0.0, 0.2),
    ("gold", "#D8A838", None, 1.0, 0.3),
    ("copper", "#B8683C", None, 1.0, 0.35),
    # environment
    ("lamp_warm", "#FFE0A0", "#FFC870", 0.0, 0.3),
    ("lamp_cold", "#C8F0FF", "#90D8FF", 0.0, 0.3),
    ("screen_green", "#50FF90", "#20C060", 0.0, 0.1),
    ("screen_blue", "#50A0FF", "#2070E0", 0.0, 0.1),
    ("hazard_yellow", "#F0C020", None, 0.1, 0.5),
    ("hazard_black", "#202020", None, 0.1, 0.6),
    ("wood", "#8C6238", None, 0.0, 0.8),
    ("rust", "#8A4A2A", None, 0.5, 0.8),
    ("concrete", "#8A8680", None, 0.0, 0.9),
    ("ice", "#B8E0F0", None, 0.1, 0.15),
    ("frost", "#E8F4FA", None, 0.0, 0.6),
    ("reactor_glow", "#60FFD0", "#20F0B0", 0.0, 0.2),
    ("reactor_hot", "#FF7030", "#FF5010", 0.0, 0.3),
    ("rubber", "#26282A", None, 0.0, 0.9),
    ("plant", "#4C9A48", None, 0.0, 0.8),
    ("tile_blue", "#3C5A80", None, 0.1, 0.5),
    # armour showcase and spare accents
    ("armor_red", "#A82C30", None, 0.7, 0.3),
    ("armor_green", "#3A7A4A", None, 0.6, 0.35),
    ("armor_violet", "#5C3C8C", None, 0.7, 0.3),
    ("armor_sand", "#C0A878", None, 0.4, 0.5),
    ("armor_teal", "#2A8A90", None, 0.7, 0.3),
    ("glow_white", "#FFFFFF", "#E8F0FF", 0.0, 0.2),
    ("glow_red", "#FF4040", "#FF2020", 0.0, 0.2),
    ("glass", "#9FC4D8", None, 0.3, 0.05),
]

# What the cure repaints: the shell brightens to a clean white-teal and every red light turns calm.
CURED = {
    "robot_shell": ("#D8E4E8", None, 0.3, 0.45),
    "robot_dark": ("#5A7484", None, 0.3, 0.5),
    "robot_joint": ("#8A98A4", None, 0.8, 0.3),
    "robot_eye": ("#70FFB0", "#30F080", 0.0, 0.2),
    "robot_panel": ("#60C8FF", "#2098F0", 0.0, 0.3),
    "robot_hazard": ("#7ED0A0", None, 0.1, 0.5),
    "robot_spike": ("#B8C4CC", None, 0.7, 0.3),
    "robot_vent": ("#2A3A44", None, 0.3, 0.7),
}

assert len(SWATCHES) <= GRID * GRID, "the atlas has 64 swatches"
INDEX = {s[0]: i for i, s in enumerate(SWATCHES)}


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def cell_uv(name):
    """Centre of a swatch in glTF/Blender UV space (v up from the image's bottom)."""
    i = INDEX[name]
    col, row = i % GRID, i // GRID
    return (col + 0.5) / GRID, 1.0 - (row + 0.5) / GRID


def swatches(cured=False):
    """(name, base, glow, metallic, roughness) for each swatch, with the cured repaint if asked."""
    out = []
    for name, base, glow, metal, rough in SWATCHES:
        if cured and name in CURED:
            base, glow, metal, rough = CURED[name]
        out.append((name, base, glow, metal, rough))
    return out
