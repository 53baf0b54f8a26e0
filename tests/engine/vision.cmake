zova_test(engine_vision_test
  SOURCES ${ZOVA_TEST_DIR}/PointerRemovalTest.cpp ${ZOVA_TEST_DIR}/StepLabelTest.cpp
    ${ZOVA_TEST_DIR}/CutoffReadingTest.cpp
  LIBS zova::engine)
file(GLOB _zova_vision_rule_tests CONFIGURE_DEPENDS ${ZOVA_TEST_DIR}/vision/*Test.cpp)
zova_test(engine_vision_rules_test SOURCES ${_zova_vision_rule_tests} LIBS zova::engine)
zova_test(engine_label_set_test SOURCES ${ZOVA_TEST_DIR}/StepLabelSetTest.cpp LIBS zova::engine)
target_compile_definitions(engine_label_set_test PRIVATE ZOVA_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels")
zova_test(engine_control_label_test SOURCES ${ZOVA_TEST_DIR}/ControlLabelTest.cpp LIBS zova::engine)
zova_test(engine_label_set_file_test SOURCES ${ZOVA_TEST_DIR}/LabelSetTest.cpp LIBS zova::engine)
target_compile_definitions(engine_label_set_file_test PRIVATE ZOVA_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels"
  ZOVA_SECOND_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels-second" ZOVA_THIRD_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels-third"
  ZOVA_FOURTH_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels-fourth"
  ZOVA_HELDOUT_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels-heldout")
zova_test(engine_label_clicks_test SOURCES ${ZOVA_TEST_DIR}/StepLabelClicksTest.cpp LIBS zova::engine)
target_compile_definitions(engine_label_clicks_test PRIVATE ZOVA_SECOND_LABEL_SET_DIR="${ZOVA_TEST_DIR}/labels-second")
