[general]
name=
customparent=
palette=default.png
paletteroot=1
music=
localmusic=0
particles=
author=
subtitle=
rhythm=0
levelz=0
levelid=
customruleword=
contrastpalette=contrast.png
levels=0
paths=0
specials=0
leveltype=0
disableparticles=0
disableruleeffect=0
disableshake=0
unlockcount=0
selectorX=-1
selectorY=-1

[images]
total=0

[levels]
levelid=

[tiles]
changed=

[hotbar]
saved=1

