# The include graph of src/ keeps its floors (no folder includes one above it; src/game's folders in order),
# and the check refuses an upward include planted in a copy of the tree.
add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake)
add_test(NAME layers_refuse_a_planted_include COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DWORK_DIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/LayersPlanted.cmake)
# Outside the engine only the scene door loads a scene or clears the level state.
add_test(NAME scene_door COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/SceneDoor.cmake)
# Content assembles scenes out of the game's classes and defines none of its own.
add_test(NAME content_defines_no_scene_class COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/ContentAssembles.cmake)
