zova_test(editor_rules_test
          SOURCES ${ZOVA_TEST_DIR}/SelectionRulesTest.cpp ${ZOVA_TEST_DIR}/StepOrderTest.cpp
                  ${ZOVA_TEST_DIR}/StepListLayoutTest.cpp ${ZOVA_TEST_DIR}/CropGeometryTest.cpp
                  ${ZOVA_TEST_DIR}/MarkInteractionTest.cpp ${ZOVA_TEST_DIR}/CanvasFitTest.cpp
          LIBS zova::editor)
zova_test(editor_controller_test SOURCES ${ZOVA_TEST_DIR}/EditorControllerTest.cpp ${ZOVA_TEST_DIR}/CanvasControllerTest.cpp
          LIBS zova::editor zova::model SQLite::SQLite3)
zova_test(editor_view_test SOURCES ${ZOVA_TEST_DIR}/EditorViewTest.cpp ${ZOVA_TEST_DIR}/CanvasViewTest.cpp
          LIBS zova::editor zova::export_ui zova::engine zova::model)
zova_test(editor_crop_test SOURCES ${ZOVA_TEST_DIR}/CropTest.cpp LIBS zova::editor zova::model SQLite::SQLite3)
zova_test(editor_marks_view_test SOURCES ${ZOVA_TEST_DIR}/MarksViewTest.cpp
          LIBS zova::editor zova::annotation zova::export_ui zova::model zova::style)
zova_test(editor_rewrite_test SOURCES ${ZOVA_TEST_DIR}/RewriteRunTest.cpp ${ZOVA_TEST_DIR}/RewriteEditorTest.cpp
          LIBS zova::editor zova::engine zova::model zova::platform Qt6::Network)
zova_test(editor_background_test SOURCES ${ZOVA_TEST_DIR}/BackgroundPopoverTest.cpp LIBS zova::editor zova::model)
zova_test(editor_canvas_marks_test SOURCES ${ZOVA_TEST_DIR}/CanvasMarksTest.cpp
          LIBS zova::editor zova::annotation zova::export_ui zova::model zova::style)
zova_test(editor_marks_exits_test SOURCES ${ZOVA_TEST_DIR}/MarksInEveryExitTest.cpp
          LIBS zova::editor zova::export zova::model zova::platform LABELS pdf)
# The PDF exit needs QtWebEngine: its sandbox off as root, and its page teardown trips
# AddressSanitizer's new/delete size check inside the library.
set_tests_properties(editor_marks_exits_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:new_delete_type_mismatch=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
