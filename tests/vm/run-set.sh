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
  if [ $status = 0 ]; then
    echo "PASS  $name  (${took} s)" >>"$results"
  else
    echo "FAIL  $name  (exit $status, ${took} s)" >>"$results"
    failed=1
  fi
  wineserver -w >/dev/null 2>&1
}

# Start-up: the window shows, and the screen is kept as a picture.
editor_starts() {
  wine rpgitem-editor.exe </dev/null >"$OUT/editor-wine.log" 2>&1 &
  local pid=$! shown=
  for _ in $(seq 1 120); do
    if xdotool search --onlyvisible --class rpgitem-editor.exe >/dev/null 2>&1; then shown=1; break; fi
    kill -0 $pid 2>/dev/null || break
    sleep 1
  done
  [ -n "$shown" ] || { echo "no window of rpgitem-editor.exe"; return 1; }
  sleep 8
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

export -f editor_starts command_line_tool
export FAKE_RCON_SERVER=$PWD/fake_rcon_server
step editor-starts 300 bash -c editor_starts
step delayed-imports 300 wine window_tests.exe --gtest_filter='DelayedImports.*:ProgramImports.*:ApplicationManifest.*'
step command-line-tool 600 bash -c command_line_tool
step item-files 900 wine window_tests.exe --gtest_filter='ItemFileTest.MainMenuButtonOpensTheMenuUnderItAndItsItemRuns:ItemFileTest.SaveNewOpenGivesBackEveryControlAndTheSameOutput:ItemFileTest.RealSaveDialogOffersTheIniFilterAndAddsTheExtension:ItemFileTest.KeysWorkWhereverTheFocusIsAndTheBoxesKeepTheirOwn:ItemFileTest.ClosingKeepsTheFormForRecovery'
step owned-windows 900 wine window_tests.exe --gtest_filter='EditorWindowTest.TutorialAndDyeListToggleTheirOwnOverlayOnly:EditorWindowTest.ColourChartFollowsItsCheckBox:PowerWindowTest.AddsTheChosenSkillFromTheBoxes:PowerWindowTest.DeletesTheSelectedEntryThroughEachListsMenu:PowerWindowTest.ArrowRainTipIsARealInformationBox:OutputHistoryTest.CtrlXStepsBackAndCtrlYForward:ItemPreviewTest.FollowsTheForm:ItemPreviewTest.DocksBesideTheMainWindowAndMovesWithIt:KeyboardTest.TheKeyboardIsBackInItsControlAfterAMessageBox'
step skin 900 wine skin_tests.exe --gtest_filter='EditorWindowTest.*:MainWindowSkin.*:MainWindowLookTest.EveryLabelsTextFitsItsPlace:SkinWindowTest.CornersAreMagentaInTheSurfaceAndCutByTheRegion:SkinWindowTest.TheFrameOutlinesAreTheGraphicsLibrarysOwnPixels:SkinWindowTest.TheTwentyMillisecondTimerRunsTheFade:SkinWindowTest.AttachSubclassesWithTheWideProcedureAndKeepsThePrevious:SkinWindowTest.DeactivationTrimsTheWorkingSetWithoutWritingAFile:ClearGraphics.*:StrokeAlongEdges.*:ButtonTest.AnEnabledCheckBoxShowsItsPictures:ButtonTest.SpaceChecksARadioButtonAndItIsRepaintedWithItsDot:ContainerTest.TintAndAlphaDecideWhatShowsThrough:EditBoxTest.TheRingIsTheVeiledSurfaceAndTheTextAreaIsTheControls:ComboBoxTest.HoverLightsFrameAndButtonFocusOnlyTheFrame:TooltipTest.ColoursAndMaximumWidthReachTheTooltipWindow:GalleryTest.HooksRegisterEachControlOnceWithItsStyle:GalleryTest.UpDownHalvesFollowWholePixelsAndThePressIsKept:GalleryTest.HeaderOverlaysOnlyForButtonColumnsAndFrozenWhileTheButtonIsDown'
step client-delivery 900 wine bridge_tests.exe --gtest_filter='CodePage936.*:PumpingDelay.*:GameWindowLookup.*:Win32Delivery.*:DeliverButtonTest.*'
step client-delivery-e2e 600 wine delivery_e2e_tests.exe --gtest_filter='DeliveryEndToEnd.TypesEveryLineIntoTheGameAndRefusesASecondRunMeanwhile'
step servers 900 wine bridge_tests.exe --gtest_filter='WinsockTransport.*:ServerPasswords.*:ServerEncoding.*:ServerCommandsTest.SendsEveryLineToEveryEnabledServerAndShowsTheResult:ServerCommandsTest.TheDialogAddsEditsRemovesAndSavesWithoutAPlainPassword:ToolWindowTest.TheResultViewWrapsAndAnswersEscTabAndEnter'
step servers-e2e 900 wine server_e2e_tests.exe --gtest_filter='ServerDeliveryEndToEnd.F5SendsEveryLineInOrderToBothServersInTheirEncodings'
exit $failed
