#!/usr/bin/python3
"""The home-screen icons of the browser build, drawn from the game's own art: the battle's sky,
hills and ground (the landscape's colours) behind the revolver of the weapon art.

    icons.py OUT_DIR ROOT     writes OUT_DIR/icon.svg, icon-192.png and icon-512.png

The whole square is painted (a "maskable" icon: the phone cuts its own shape), the revolver
inside the middle four fifths that every shape keeps. PNGs by rsvg-convert (Debian's
librsvg2-bin, which web/build.sh installs).
"""
import os
import subprocess
import sys

# The landscape's colours (game/battle/Landscape.h).
SKY_TOP, SKY_HORIZON, HILLS_FAR, HILLS_NEAR = "#18202e", "#33415a", "#26324a", "#2e3b55"
GROUND, GROUND_EDGE, ACCENT = "#2a2622", "#3a342d", "#2ec4b6"


def art(root, name):
    with open(os.path.join(root, "assets", "Art", name), encoding="utf-8") as f:
        # The art goes in as a nested picture: its own gradients keep their names inside it.
        return f.read().strip()


def icon_svg(root):
    revolver = art(root, "Weapons/Revolver.svg")
    # Its 150×80 drawn 380 wide in the 512 square.
    placed = revolver.replace(
        'width="150" height="80"', 'x="66" y="170" width="380" height="203"', 1)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{SKY_HORIZON}"/></linearGradient></defs>
<rect width="512" height="512" fill="url(#sky)"/>
<path d="M0 360 Q90 300 190 340 T380 320 T512 330 V512 H0 Z" fill="{HILLS_FAR}"/>
<path d="M0 390 Q120 350 250 385 T512 375 V512 H0 Z" fill="{HILLS_NEAR}"/>
<rect y="405" width="512" height="107" fill="{GROUND}"/>
<rect y="405" width="512" height="8" fill="{GROUND_EDGE}"/>
<circle cx="256" cy="256" r="170" fill="none" stroke="{ACCENT}" stroke-width="10" opacity="0.35"/>
{placed}
</svg>
"""


def main(argv):
    if len(argv) != 2:
        print("usage: icons.py OUT_DIR ROOT", file=sys.stderr)
        return 2
    out, root = argv
    os.makedirs(out, exist_ok=True)
    svg = os.path.join(out, "icon.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(icon_svg(root))
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(out, f"icon-{size}.png"), svg], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
