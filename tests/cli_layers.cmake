# The include graph of src/game's folders keeps its order (no cycle, core at the bottom).
add_test(NAME game_layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/GameLayers.cmake)
