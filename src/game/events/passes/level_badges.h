#pragma once
// The number badges of the map's level icons, indexed by the icon they hold (number 0), so that
// foreach_levelnum_update finds an icon's badges without looking at every other badge.

// While one lives, foreach_levelnum_update takes each icon's badges from one index of the badges
// made when it began: the pass adds, removes and re-points no badge, so one index serves the
// whole run. Without one, every call of the pass indexes the badges afresh.
class LevelBadgeRun {
public:
    LevelBadgeRun();
    ~LevelBadgeRun();
    LevelBadgeRun(const LevelBadgeRun&) = delete;
    LevelBadgeRun& operator=(const LevelBadgeRun&) = delete;
};
