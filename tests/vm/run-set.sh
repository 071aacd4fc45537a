# The 32-bit set, run inside the emulated machine by tools/test-win32-vm.sh
# (bash, in the folder that holds the programs, with DISPLAY, WINEPREFIX,
# LANG=zh_CN.UTF-8 and OUT set). Each step's output goes to $OUT/<step>.log,
# its verdict to $OUT/results.txt; the exit status is 1 if any step failed.
# Chosen for what differs between a 32-bit and a 64-bit build: calling
# conventions of every kind of callback, pointer-sized window data, structs
# shared with the system, delayed imports, GDI+ flat calls, code page 936.
# shellcheck shell=bash

failed=0
results=$OUT/results.txt
: >"$results"

# step NAME LIMIT-SECONDS COMMAND...: runs the command, records its verdict.
step() {
  local name=$1 limit=$2 started status
  shift 2
  started=$(cut -d' ' -f1 /proc/uptime)
  timeout -k 10 "$limit" "$@" >"$OUT/$name.log" 2>&1
  status=$?
  wineserver -k >/dev/null 2>&1
  local took
  took=$(awk "BEGIN{printf \"%.0f\", $(cut -d' ' -f1 /proc/uptime) - $started}")
  local verdict="PASS  $name  (${took} s)"
  if [ $status != 0 ]; then verdict="FAIL  $name  (exit $status, ${took} s)"; failed=1; fi
  echo "$verdict" >>"$results"
  # The machine's console is the host's live view of the run.
  echo "vm set: $verdict" >/dev/console 2>/dev/null || true
  wineserver -w >/dev/null 2>&1
}

# Start-up: the window shows, and the screen is kept as a picture.
editor_starts() {
  wine rpgitem-editor.exe </dev/null >"$OUT/editor-wine.log" 2>&1 &
  local pid=$! shown=
  for _ in $(seq 1 300); do
    if xdotool search --onlyvisible --class rpgitem-editor.exe >/dev/null 2>&1; then shown=1; break; fi
    kill -0 $pid 2>/dev/null || break
    sleep 1
  done
  [ -n "$shown" ] || { echo "no window of rpgitem-editor.exe"; return 1; }
  # The first paint takes long in an emulated machine: wait until the
  # screen stays the same for five seconds (at most two minutes).
  local last= now
  for _ in $(seq 1 24); do
    sleep 5
    now=$(import -window root rgb:- 2>/dev/null | md5sum)
    [ "$now" = "$last" ] && break
    last=$now
  done
  import -window root "$OUT/editor.png"
  echo "window shown; screenshot taken"
  kill -0 $pid 2>/dev/null || { echo "the editor ended by itself"; return 1; }
  ! grep -E "page fault|EXCEPTION_|Unhandled exception" "$OUT/editor-wine.log"
}

# rpgitem.exe: compose, check and import on a small item, then send to a
# fake game server on the machine's loopback.
command_line_tool() {
  set -e
  local dir=/tmp/cli
  mkdir -p $dir
  printf '[item]\r\nid=霜之刃\r\ndisplay=冰霜之刃\r\n' | iconv -f UTF-8 -t UTF-8 >$dir/sword.ini
  wine rpgitem.exe compose 'Z:\tmp\cli\sword.ini' >$dir/composed.txt
  grep -q 'rpgitem 霜之刃 create' $dir/composed.txt
  wine rpgitem.exe check 'Z:\tmp\cli\sword.ini'
  wine rpgitem.exe import 'Z:\tmp\cli\composed.txt' -o 'Z:\tmp\cli\imported.ini'
  grep -q '霜之刃' $dir/imported.ini
  ./fake_rcon_server --port 0 --password pw --port-file $dir/port --log $dir/server.log &
  local server=$!
  for _ in $(seq 1 100); do [ -s $dir/port ] && break; sleep 0.1; done
  printf '[大厅]\nhost=127.0.0.1\nport=%s\npassword=pw\n' "$(cat $dir/port)" >$dir/servers.ini
  wine rpgitem.exe send 'Z:\tmp\cli\sword.ini' --servers 'Z:\tmp\cli\servers.ini'
  kill $server
  cat $dir/server.log
  grep -q 'rpgitem 霜之刃 create' $dir/server.log
}

# gtests EXE FILTER: the tests of EXE that FILTER names, each named test seen
# passing (a filter whose test was renamed would otherwise run nothing).
gtests() {
  local exe=$1 filter=$2 log name status
  log=$(mktemp)
  wine "$exe" --gtest_filter="$filter" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  grep -q '^\[  PASSED  \] [1-9]' "$log" || { echo "no test ran"; status=1; }
  for name in ${filter//:/ }; do
    case $name in *'*'*) continue ;; esac
    grep -qF "[       OK ] $name " "$log" || { echo "not run or not passed: $name"; status=1; }
  done
  rm -f "$log"
  return $status
}

export -f editor_starts command_line_tool gtests
export FAKE_RCON_SERVER=$PWD/fake_rcon_server
# The waits of the tests across processes, for a machine 60-80 times slower.
export RPGITEM_TEST_SLOWDOWN=8
step editor-starts 400 bash -c editor_starts
step delayed-imports 300 bash -c 'gtests window_tests.exe "$0"' 'DelayedImports.*:ProgramImports.*:ApplicationManifest.*'
step command-line-tool 600 bash -c command_line_tool
step item-files 900 bash -c 'gtests window_tests.exe "$0"' 'ItemFileTest.MainMenuButtonOpensTheMenuUnderItAndItsItemRuns:ItemFileTest.SaveNewOpenGivesBackEveryControlAndTheSameOutput:ItemFileTest.RealSaveDialogOffersTheIniFilterAndAddsTheExtension:ItemFileTest.KeysWorkWhereverTheFocusIsAndTheBoxesKeepTheirOwn'
step owned-windows 900 bash -c 'gtests window_tests.exe "$0"' 'EditorWindowTest.TutorialAndDyeListToggleTheirOwnOverlayOnly:EditorWindowTest.ColourChartFollowsItsCheckBox:PowerWindowTest.AddsTheChosenSkillFromTheBoxes:PowerWindowTest.ArrowRainTipIsARealInformationBox:OutputHistoryTest.CtrlXStepsBackAndCtrlYForward:ItemPreviewTest.FollowsTheForm:ItemPreviewTest.DocksBesideTheMainWindowAndMovesWithIt:KeyboardTest.TheKeyboardIsBackInItsControlAfterAMessageBox'
step skin 900 bash -c 'gtests skin_tests.exe "$0"' 'EditorWindowTest.*:MainWindowSkin.*:MainWindowLookTest.EveryLabelsTextFitsItsPlace:SkinWindowTest.CornersAreMagentaInTheSurfaceAndCutByTheRegion:SkinWindowTest.TheFrameOutlinesAreTheGraphicsLibrarysOwnPixels:SkinWindowTest.TheTwentyMillisecondTimerRunsTheFade:SkinWindowTest.AttachSubclassesWithTheWideProcedureAndKeepsThePrevious:SkinWindowTest.DeactivationTrimsTheWorkingSetWithoutWritingAFile:ClearGraphics.*:StrokeAlongEdges.*:ButtonTest.AnEnabledCheckBoxShowsItsPictures:ButtonTest.SpaceChecksARadioButtonAndItIsRepaintedWithItsDot:ContainerTest.TintAndAlphaDecideWhatShowsThrough:EditBoxTest.TheRingIsTheVeiledSurfaceAndTheTextAreaIsTheControls:ComboBoxTest.HoverLightsFrameAndButtonFocusOnlyTheFrame:TooltipTest.ColoursAndMaximumWidthReachTheTooltipWindow:GalleryTest.HooksRegisterEachControlOnceWithItsStyle:GalleryTest.UpDownHalvesFollowWholePixelsAndThePressIsKept:GalleryTest.HeaderOverlaysOnlyForButtonColumnsAndFrozenWhileTheButtonIsDown'
step client-delivery 900 bash -c 'gtests bridge_tests.exe "$0"' 'CodePage936.*:PumpingDelay.*:GameWindowLookup.*:Win32Delivery.TitlesArriveWholeAtAUnicodeWindowOnAnySystem:DeliverButtonTest.ARunRefusesASecondOneAndTheWindowStaysResponsive'
step client-delivery-e2e 600 bash -c 'gtests delivery_e2e_tests.exe "$0"' 'DeliveryEndToEnd.TypesEveryLineIntoTheGameAndRefusesASecondRunMeanwhile'
step servers 900 bash -c 'gtests bridge_tests.exe "$0"' 'RunLoop.*:ServerPasswords.*:ServerEncoding.*:ServerCommandsTest.SendsEveryLineToEveryEnabledServerAndShowsTheResult:ServerCommandsTest.TheDialogAddsEditsRemovesAndSavesWithoutAPlainPassword:ToolWindowTest.TheResultViewWrapsAndAnswersEscTabAndEnter'
step servers-e2e 900 bash -c 'gtests server_e2e_tests.exe "$0"' 'ServerDeliveryEndToEnd.F5SendsEveryLineInOrderToBothServersInTheirEncodings'
exit $failed
