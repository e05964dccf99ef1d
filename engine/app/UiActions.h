#pragma once

namespace engine {

// Script actions on widgets by object path:
//   {"do":"click","path":"Canvas/StageUI/btnPlay"}   a press and release at the widget's centre, through
//                                                     the event system ("finger" optional, default 0)
//   {"do":"type","path":...,"text":"12.5"}           focuses the input field, replaces its text by typing
//                                                     (the content type filters it) and ends the edit;
//                                                     "append": true keeps the old text
//   {"do":"choose","path":...,"index":2}             selects a dropdown option
void RegisterUiScriptActions();

} // namespace engine
