#pragma once
// The marks of checked check boxes and radio buttons. The default theme draws them
// from vector files recoloured for each control's state: every time the toolkit works
// out a check box's or radio button's style, as when a page of them first shows or
// moves into its tab, it renders the file anew, about a millisecond a control. A page
// of a few dozen of them (the harmonic histogram's panel) spent some 30 ms of a tab
// click on it. The theme ships the same marks as pictures beside the vector files,
// which it recolours the same way at next to no cost; on a screen of scale 1 they
// draw the same pixels.

namespace ui {

// Under the default theme on a screen of scale 1, has the marks of checked and mixed
// check boxes and radio buttons drawn from the theme's pictures; other themes and
// scales are left as they are; true when the marks are drawn from the pictures now.
// Once, before the first window is made.
bool DrawThemeMarksFromPictures();

}  // namespace ui
