#!/usr/bin/env python3
"""Writes the arenas under content/maps/ from the layouts below.

    python3 tools/mapgen/mapgen.py            # rewrite content/maps/*.json
    python3 tools/mapgen/mapgen.py --check    # exit 1 when a file differs from what this script writes

A layout names the ground, the obstacles, the spawn and bonus points; the script adds what follows from them: the
bots' waypoint grid (every standing spot within WAYPOINT_REACH of at least WAYPOINT_MIN waypoints, each waypoint
clear of obstacles), the camera bounds, the flag bases' looks. It refuses to write a layout that breaks a rule, so a
moved obstacle cannot silently swallow a spawn or leave a corner the bots never visit. The output is byte for byte
the same on every run; the files are what ships, the game never runs this.

Axes are the engine's: y up, z forward, left-handed; a yaw of a degrees turns +z toward (sin a, cos a).
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MAPS_DIR = ROOT / "content" / "maps"

TEAM_SPAWNS = 5  # "Blue/0".."Blue/4", "Red/0".."Red/4"
FREE_SPAWNS = 10  # bare "0".."9" for team-less modes
WAYPOINT_REACH = 5.0  # the bots look for waypoints this far around them
WAYPOINT_MIN = 3
WAYPOINT_SPACING = 2.5
WAYPOINT_CLEARANCE = 1.0  # a bot walks to a waypoint give or take 0.5, and is about 0.5 wide
MARKER_CLEARANCE = 1.0  # spawns and bonus points: a hero standing there touches nothing
EDGE_INSET = 1.0  # markers keep this far from the ground's edge
SAMPLE_STEP = 0.5


def num(value):
    value = round(value, 3)
    return int(value) if value == int(value) else value


def vec(x, y, z):
    return [num(x), num(y), num(z)]


# ---------------------------------------------------------------- footprints (top view, x and z)


class Circle:
    def __init__(self, x, z, r):
        self.x, self.z, self.r = x, z, r

    def distance(self, px, pz):
        return math.hypot(px - self.x, pz - self.z) - self.r


class Rect:
    """A box of half sizes hx (along its local x) and hz, turned by yaw degrees."""

    def __init__(self, x, z, hx, hz, yaw):
        self.x, self.z, self.hx, self.hz = x, z, hx, hz
        a = math.radians(yaw)
        self.ux, self.uz = math.cos(a), -math.sin(a)  # local x
        self.vx, self.vz = math.sin(a), math.cos(a)  # local z

    def distance(self, px, pz):
        dx, dz = px - self.x, pz - self.z
        lx = abs(dx * self.ux + dz * self.uz) - self.hx
        lz = abs(dx * self.vx + dz * self.vz) - self.hz
        outside = math.hypot(max(lx, 0.0), max(lz, 0.0))
        return outside + min(max(lx, lz), 0.0)


class Stadium:
    """A capsule lying along its local x: a segment of half length h, radius r."""

    def __init__(self, x, z, h, r, yaw):
        self.x, self.z, self.h, self.r = x, z, h, r
        a = math.radians(yaw)
        self.ux, self.uz = math.cos(a), -math.sin(a)

    def distance(self, px, pz):
        dx, dz = px - self.x, pz - self.z
        t = max(-self.h, min(self.h, dx * self.ux + dz * self.uz))
        return math.hypot(dx - t * self.ux, dz - t * self.uz) - self.r


# ---------------------------------------------------------------- scene objects


def obj(name, position=None, rotation=None, scale=None, layer=None, active=None, components=None, children=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if layer is not None:
        o["layer"] = layer
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, color, glow=None, shadows=True, lit=True, outline=None, tile=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if not shadows:
        c["castShadows"] = False
    if not lit:
        c["lit"] = False
    material = {}
    if tile is not None:
        material["_Tile"] = num(tile)
    if outline is not None:
        material["_Outline"] = num(outline)
    if glow is not None:
        material["_GlowColor"] = glow
    if material:
        c["material"] = material
    return c


def shape(name, mesh, color, position, scale, rotation=None, **kwargs):
    return obj(name, position=position, rotation=rotation, scale=scale, components=[renderer(mesh, color, **kwargs)])


def band(name, color, height, inner, outer):
    """A flat band between an inner and an outer (width, depth), centred on the origin, as four planes: north and
    south run the outer width, east and west the outer depth, so the corners overlap rather than meet edge to edge
    and no seam can open between them."""
    (iw, idepth), (ow, od) = inner, outer
    across, along = (ow - iw) / 2, (od - idepth) / 2
    strips = [
        ("North", (0, 0, (od - along) / 2), (ow, 1, along)),
        ("South", (0, 0, -(od - along) / 2), (ow, 1, along)),
        ("East", ((ow - across) / 2, 0, 0), (across, 1, od)),
        ("West", (-(ow - across) / 2, 0, 0), (across, 1, od)),
    ]
    return obj(name, position=(0, height, 0),
               children=[shape(side, "Plane", color, position, scale, shadows=False) for side, position, scale in strips])


OBSTACLE = {"type": "Obstacle"}


def box_collider(center, size):
    return {"type": "BoxCollider", "center": vec(*center), "size": vec(*size)}


def capsule_collider(center, radius, height, direction=1):
    c = {"type": "CapsuleCollider", "center": vec(*center), "radius": num(radius), "height": num(height)}
    if direction != 1:
        c["direction"] = direction
    return c


# How far the rim and the dark apron reach beyond the arena on each axis, in total.
RIM = 1.6
APRON = 80
# The rim and the apron are bands around what lies above them, not whole planes under it, so the pixels the ground
# hides are not filled three times over. Each band reaches this far in under the layer above it: the layers stand a
# little apart in height, and a band cut flush would let a sliver of what lies below show along the near edges.
BAND_OVERLAP = 0.4


class Arena:
    def __init__(self, name, width, depth, ground, rim, stone, accent, apron, ambient):
        self.name, self.width, self.depth = name, width, depth
        self.ground, self.rim, self.stone, self.accent = ground, rim, stone, accent
        self.apron, self.ambient = apron, ambient
        self.obstacles = []  # scene objects under "Obstacles"
        self.footprints = []
        self.counts = {}
        self.team_spawns = None  # {"Blue": [(x, z)], "Red": [...]}
        self.free_spawns = []
        self.bonus = []
        self.flag_bases = None  # {"Blue": (x, z), "Red": (x, z)}

    def next_name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}_{self.counts[kind]}"

    # Obstacles. Each collider sits on its own object on the obstacle layer; the look is made of children.

    def pillar(self, x, z, r=0.6, h=3.2, broken=False):
        name = self.next_name("BrokenPillar" if broken else "Pillar")
        looks = [
            shape("Base", "Cube", self.stone, (0, 0.12, 0), (2.5 * r, 0.24, 2.5 * r)),
            shape("Shaft", "Cylinder", self.stone, (0, h / 2, 0), (2 * r, h / 2, 2 * r)),
        ]
        if broken:
            looks.append(shape("Break", "Cone", self.stone, (0.1 * r, h + 0.15, 0), (1.8 * r, 0.3, 1.8 * r),
                               rotation=(12, 0, 18)))
        else:
            looks.append(shape("Cap", "Cube", self.accent, (0, h + 0.13, 0), (2.6 * r, 0.26, 2.6 * r)))
        # The straight part of the capsule reaches the ground, so a hero's feet meet the pillar as its head does.
        self.obstacles.append(obj(name, position=(x, 0, z), layer="Obstacle",
                                  components=[capsule_collider((0, h / 2, 0), r, h + 2 * r), OBSTACLE],
                                  children=looks))
        self.footprints.append(Circle(x, z, r))

    def wall(self, x, z, length, yaw, h=1.8, t=0.8, broken=True):
        """A wall along its local x; a broken one steps down toward one end."""
        group = self.next_name("BrokenWall" if broken else "Wall")
        parts = [(1.0, 1.0)] if not broken else [(0.45, 1.0), (0.3, 0.72), (0.25, 0.42)]
        children, start = [], -length / 2
        for i, (share, height) in enumerate(parts):
            seg = share * length
            cx, hh = start + seg / 2, h * height
            children.append(obj(f"Block_{i + 1}", position=(cx, 0, 0), layer="Obstacle",
                                components=[box_collider((0, hh / 2, 0), (seg, hh, t)), OBSTACLE],
                                children=[shape("Stones", "Cube", self.stone, (0, hh / 2, 0), (seg, hh, t)),
                                          shape("Coping", "Cube", self.accent, (0, hh + 0.07, 0),
                                                (seg + 0.1, 0.14, t + 0.1), shadows=False)]))
            start += seg
        self.obstacles.append(obj(group, position=(x, 0, z), rotation=(0, yaw, 0), children=children))
        self.footprints.append(Rect(x, z, length / 2, t / 2, yaw))

    def column(self, x, z, length, yaw, r=0.5):
        """A fallen column lying on the ground along its local x."""
        name = self.next_name("FallenColumn")
        self.obstacles.append(obj(name, position=(x, r, z), rotation=(0, yaw, 0), layer="Obstacle",
                                  components=[capsule_collider((0, 0, 0), r, length + 2 * r, direction=0), OBSTACLE],
                                  children=[shape("Drum", "Cylinder", self.stone, (0, 0, 0), (2 * r, length / 2, 2 * r),
                                                  rotation=(0, 0, 90)),
                                            shape("Chip", "Cube", self.accent, (length / 2 + 0.2, -0.5 * r, 0.1),
                                                  (0.5, 0.4, 0.5), rotation=(0, 30, 10))]))
        self.footprints.append(Stadium(x, z, length / 2, r, yaw))

    def altar(self, x, z, size, yaw, h=0.9):
        name = self.next_name("Altar")
        self.obstacles.append(obj(name, position=(x, 0, z), rotation=(0, yaw, 0), layer="Obstacle",
                                  components=[box_collider((0, h / 2, 0), (size, h, size)), OBSTACLE],
                                  children=[shape("Block", "Cube", self.stone, (0, h / 2, 0), (size, h, size)),
                                            shape("Top", "Cube", self.accent, (0, h + 0.06, 0),
                                                  (size + 0.2, 0.12, size + 0.2), shadows=False)]))
        self.footprints.append(Rect(x, z, size / 2, size / 2, yaw))

    def crystals(self, x, z, r, core, glow, seed):
        """A cluster of leaning crystals inside a radius-r capsule."""
        name = self.next_name("Crystals")
        rnd = Lcg(seed)
        heights = [2.6, 1.9, 1.6, 1.2, 0.9]
        looks = [shape("Foot", "Cylinder", self.stone, (0, 0.1, 0), (2 * r, 0.1, 2 * r), shadows=False)]
        for i, height in enumerate(heights):
            angle = i * 72 + rnd.uniform(-20, 20)
            off = 0 if i == 0 else r * rnd.uniform(0.4, 0.55)
            cx, cz = off * math.sin(math.radians(angle)), off * math.cos(math.radians(angle))
            width = 1.2 * r * (1.0 if i == 0 else rnd.uniform(0.6, 0.8))
            tilt = 0 if i == 0 else rnd.uniform(10, 24)
            looks.append(shape(f"Crystal_{i + 1}", "Cone", core, (cx, height / 2, cz), (width, height, width),
                               rotation=(tilt, angle, 0), glow=glow, outline=0.03))
        self.obstacles.append(obj(name, position=(x, 0, z), layer="Obstacle",
                                  components=[capsule_collider((0, 1.3, 0), r, 2.6 + 2 * r), OBSTACLE],
                                  children=looks))
        self.footprints.append(Circle(x, z, r))

    def boulder(self, x, z, r, yaw):
        name = self.next_name("Boulder")
        self.obstacles.append(obj(name, position=(x, 0, z), rotation=(0, yaw, 0), layer="Obstacle",
                                  components=[capsule_collider((0, 0.8 * r, 0), r, 2.4 * r), OBSTACLE],
                                  children=[shape("Stone", "Sphere", self.stone, (0, 0.8 * r, 0),
                                                  (2 * r, 1.7 * r, 1.8 * r)),
                                            shape("Moss", "Sphere", self.accent, (0.15 * r, 1.3 * r, 0),
                                                  (1.3 * r, 0.7 * r, 1.2 * r), shadows=False)]))
        self.footprints.append(Circle(x, z, r))

    def mirrored(self, kind, x, z, *args, yaw=None, **kwargs):
        """The obstacle and its twin turned half way round the centre, so neither side has the better ground."""
        method = getattr(self, kind)
        if yaw is None:
            method(x, z, *args, **kwargs)
            method(-x, -z, *args, **kwargs)
        else:
            method(x, z, *args, yaw=yaw, **kwargs)
            method(-x, -z, *args, yaw=yaw + 180, **kwargs)

    # Rules.

    def clearance(self, x, z):
        return min((f.distance(x, z) for f in self.footprints), default=math.inf)

    def inside_ground(self, x, z, inset):
        return abs(x) <= self.width / 2 - inset and abs(z) <= self.depth / 2 - inset

    def standing_spots(self):
        """Every sample a hero can stand on: on the ground, not inside an obstacle."""
        spots = []
        nx, nz = int(self.width / SAMPLE_STEP), int(self.depth / SAMPLE_STEP)
        for i in range(nx + 1):
            for j in range(nz + 1):
                x, z = -self.width / 2 + i * SAMPLE_STEP, -self.depth / 2 + j * SAMPLE_STEP
                if self.clearance(x, z) > 0:
                    spots.append((x, z))
        return spots

    def waypoints(self):
        def usable(x, z):
            return self.inside_ground(x, z, EDGE_INSET) and self.clearance(x, z) >= WAYPOINT_CLEARANCE

        points = []
        half_x = int((self.width / 2 - EDGE_INSET) / WAYPOINT_SPACING)
        half_z = int((self.depth / 2 - EDGE_INSET) / WAYPOINT_SPACING)
        for j in range(-half_z, half_z + 1):
            for i in range(-half_x, half_x + 1):
                x, z = i * WAYPOINT_SPACING, j * WAYPOINT_SPACING
                if usable(x, z):
                    points.append((x, z))
        # Where obstacles took grid points away, add the nearest usable spots until every standing spot is served.
        candidates = [(x, z) for (x, z) in self.standing_spots() if usable(x, z)]
        for (sx, sz) in self.standing_spots():
            while sum(1 for (x, z) in points if math.hypot(x - sx, z - sz) <= WAYPOINT_REACH) < WAYPOINT_MIN:
                free = [c for c in candidates if c not in points]
                if not free:
                    raise SystemExit(f"{self.name}: no waypoint can serve ({sx}, {sz})")
                points.append(min(free, key=lambda c: (math.hypot(c[0] - sx, c[1] - sz), c)))
        return points

    def check_marker(self, what, x, z):
        if not self.inside_ground(x, z, EDGE_INSET):
            raise SystemExit(f"{self.name}: {what} at ({x}, {z}) is off the ground")
        if self.clearance(x, z) < MARKER_CLEARANCE:
            raise SystemExit(f"{self.name}: {what} at ({x}, {z}) is {self.clearance(x, z):.2f} from an obstacle")

    # Output.

    def spawn(self, name, x, z):
        self.check_marker(f"spawn {name}", x, z)
        # Facing the centre of the arena.
        yaw = math.degrees(math.atan2(-x, -z)) % 360
        return obj(name, position=(x, 0, z), rotation=(0, yaw, 0))

    def flag_base(self, team, x, z):
        self.check_marker(f"flag base {team}", x, z)

        def look(look_team, color, glow, active):
            return obj(look_team, active=active, children=[
                shape("Ring", "Ring", color, (0, 0.06, 0), (3.8, 1, 3.8), shadows=False, lit=False),
                shape("Pole", "Cylinder", "#d9d4c7", (0, 1.4, 0), (0.12, 1.4, 0.12)),
                shape("Banner", "Cube", color, (0.45, 2.3, 0), (0.8, 0.55, 0.05), glow=glow, shadows=False),
                shape("Finial", "Sphere", "#d9a441", (0, 2.9, 0), (0.22, 0.22, 0.22)),
            ])

        blue = look("Blue", "#3d8bff", "#9cc4ff", team == "Blue")
        red = look("Red", "#e0483a", "#ff9a8c", team == "Red")
        # The capture zone: a trigger the carrier walks into, on the obstacle layer so sight rays find it.
        zone = obj("flagbase", layer="Obstacle",
                   components=[{"type": "SphereCollider", "center": [0, 1, 0], "radius": 1.8, "isTrigger": True},
                               {"type": "FlagBase", "Team": team}],
                   children=[blue, red])
        plinth = shape("Plinth", "Cylinder", self.accent, (0, 0.02, 0), (4.6, 0.02, 4.6), shadows=False)
        yaw = math.degrees(math.atan2(-x, -z)) % 360
        return obj(f"FlagBase_{team}", position=(x, 0, z), rotation=(0, yaw, 0), children=[plinth, zone])

    def grown(self, extra):
        """The ground's width and depth, each grown by extra."""
        return self.width + extra, self.depth + extra

    def build(self):
        spawn_children = []
        if self.team_spawns:
            for team in ("Blue", "Red"):
                spots = self.team_spawns[team]
                assert len(spots) == TEAM_SPAWNS
                spawn_children.append(obj(team, children=[self.spawn(str(i), x, z) for i, (x, z) in enumerate(spots)]))
        if self.free_spawns:
            assert len(self.free_spawns) == FREE_SPAWNS
            spawn_children += [self.spawn(str(i), x, z) for i, (x, z) in enumerate(self.free_spawns)]
        bonus_children = []
        for i, (x, z) in enumerate(self.bonus):
            self.check_marker(f"bonus point {i}", x, z)
            bonus_children.append(obj(f"BonusPos_{i}", position=(x, 0, z)))
        waypoint_children = [
            obj(f"Waypoint_{i}", position=(x, 0, z), layer="Waypoints",
                components=[{"type": "SphereCollider", "radius": 0.3}, {"type": "Waypoint"}])
            for i, (x, z) in enumerate(self.waypoints())
        ]
        children = [
            obj("Ground", scale=(self.width, 1, self.depth), layer="Ground",
                components=[renderer("Plane", self.ground, shadows=False, tile=1.6),
                            box_collider((0, -0.05, 0), (1, 0.1, 1))]),
            band("Rim", self.rim, -0.02, self.grown(-2 * BAND_OVERLAP), self.grown(RIM)),
            # Dark stone far beyond the rim: the camera looks past the arena's edges near them.
            band("Apron", self.apron, -0.04, self.grown(RIM - 2 * BAND_OVERLAP), self.grown(APRON)),
            obj("AmbientSound", position=(0, 2, 0),
                components=[{"type": "AudioSource", "clip": self.ambient, "volume": 0.25, "loop": True,
                             "minDistance": 20, "maxDistance": 60},
                            {"type": "WorldAmbientSound"}]),
            # The camera reads the bounds from this object's position and scale.
            obj("MaxDistance", scale=(self.width - 2 * EDGE_INSET, 1, self.depth - 2 * EDGE_INSET)),
            obj("SpawnPositions", children=spawn_children),
            obj("BonusPositions", children=bonus_children),
        ]
        if self.flag_bases:
            children += [self.flag_base(team, *self.flag_bases[team]) for team in ("Blue", "Red")]
        children += [obj("Obstacles", children=self.obstacles), obj("Waypoints", children=waypoint_children)]
        return {"object": obj(self.name, children=children)}


class Lcg:
    """A small fixed random sequence, the same on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, low, high):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return low + (high - low) * self.state / (1 << 31)


def line(z, xs, sign=1):
    return [(sign * x, z) for x in xs]


def ring(radius, start, count=FREE_SPAWNS):
    return [(radius * math.sin(math.radians(start + k * 360 / count)),
             radius * math.cos(math.radians(start + k * 360 / count))) for k in range(count)]


TEAM_XS = (0, -2.5, 2.5, -5, 5)


# ---------------------------------------------------------------- the arenas


def ruins():
    a = Arena("ArenaRuins", 26, 26, ground="#8a8276", rim="#4a443b", stone="#a69d8c", accent="#bdb3a0",
              apron="#2e2a25", ambient="ambient_ruins")
    a.altar(0, 0, 1.8, 45)
    a.mirrored("pillar", 3.5, 3.5)
    a.mirrored("pillar", -3.5, 3.5, h=1.8, broken=True)
    a.mirrored("wall", -3.5, 6.5, 5, yaw=0)
    a.mirrored("wall", 8, 2, 4.5, yaw=90)
    a.mirrored("column", 6, -8.5, 3, yaw=20)
    a.team_spawns = {"Blue": line(-10.5, TEAM_XS), "Red": line(10.5, TEAM_XS, -1)}
    a.free_spawns = ring(10, 18)
    a.bonus = [(-5, 0), (5, 0)]
    return a


def grove():
    a = Arena("ArenaGrove", 28, 24, ground="#6e7b69", rim="#37422f", stone="#7d8478", accent="#5f8a4e",
              apron="#222a1e", ambient="ambient_grove")
    a.boulder(0, 0, 1.3, 20)
    a.mirrored("crystals", 5.5, 3.5, 1.0, "#5fd35f", "#c8ff9a", seed=7)
    a.mirrored("crystals", -5.5, 3.5, 1.0, "#5fd35f", "#c8ff9a", seed=11)
    a.mirrored("boulder", 10, 0, 1.1, yaw=40)
    a.mirrored("boulder", -2, 6.5, 0.9, yaw=100)
    a.mirrored("pillar", 9.5, 7, 0.55, 2.4)
    a.mirrored("pillar", -9.5, 7, 0.55, 1.6, broken=True)
    a.team_spawns = {"Blue": line(-9.5, TEAM_XS), "Red": line(9.5, TEAM_XS, -1)}
    a.free_spawns = ring(9, 0)
    a.bonus = [(0, 4), (0, -4)]
    return a


def colosseum():
    a = Arena("ArenaColosseum", 40, 40, ground="#a39781", rim="#574c3c", stone="#d6cfc0", accent="#e8e2d4",
              apron="#352e25", ambient="ambient_colosseum")
    a.crystals(0, 0, 1.5, "#b36bff", "#f0d8ff", seed=3)
    for k in range(4):
        angle = math.radians(22.5 + 45 * k)
        a.mirrored("pillar", 9 * math.sin(angle), 9 * math.cos(angle), 0.8, 3.6)
    for k in range(2):
        angle = 45 + 90 * k
        rad = math.radians(angle)
        a.mirrored("wall", 13 * math.sin(rad), 13 * math.cos(rad), 5, yaw=angle, broken=k == 0)
    a.mirrored("column", 14, 0, 3.5, yaw=90)
    a.team_spawns = {"Blue": line(-16.5, (0, -3, 3, -6, 6)), "Red": line(16.5, (0, -3, 3, -6, 6), -1)}
    a.free_spawns = ring(16.5, 0)
    a.bonus = [(11, 0), (0, 11), (-11, 0), (0, -11)]
    return a


def warsong():
    a = Arena("WarsongValley", 30, 60, ground="#6a7380", rim="#343944", stone="#8e96a3", accent="#aab3bf",
              apron="#20242b", ambient="ambient_valley")
    a.mirrored("wall", 5, -10, 8, yaw=90, broken=False)
    a.mirrored("wall", -5, -10, 8, yaw=90, broken=True)
    a.mirrored("crystals", 4, 0, 0.9, "#5ec8ff", "#e8f8ff", seed=5)
    a.mirrored("pillar", 10, 2, 0.7, 3.0)
    a.mirrored("pillar", -10, 2, 0.7, 3.0, broken=True)
    a.mirrored("wall", 6, -20, 4, yaw=30)
    a.mirrored("wall", -6, -20, 4, yaw=150)
    a.mirrored("boulder", 11, -15, 1.0, yaw=10)
    a.mirrored("boulder", -11, -15, 1.0, yaw=70)
    a.mirrored("column", 0, -16, 3, yaw=0)
    a.flag_bases = {"Blue": (0, -24), "Red": (0, 24)}
    a.team_spawns = {"Blue": line(-27, TEAM_XS), "Red": line(27, TEAM_XS, -1)}
    a.bonus = [(-11, -8), (11, 8), (11, -8), (-11, 8)]
    return a


ARENAS = (ruins, grove, colosseum, warsong)


# ---------------------------------------------------------------- writing


def dump(value, indent=0):
    """JSON with one object field per line and short lists of numbers on one line."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(value, dict):
        if all(not isinstance(v, (dict, list)) for v in value.values()) and len(value) <= 4:
            return "{" + ", ".join(f"{json.dumps(k)}: {dump(v)}" for k, v in value.items()) + "}"
        fields = [f"{inner}{json.dumps(k)}: {dump(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(fields) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            return "[" + ", ".join(dump(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for make in ARENAS:
        arena = make()
        text = dump(arena.build()) + "\n"
        path = MAPS_DIR / f"{arena.name}.json"
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("differs from the generator:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
