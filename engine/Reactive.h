#pragma once
// Reactive streams on the frame clock, in one include: disposables, streams and their operators,
// subjects, observable values, frame timers and the message broker.
#include "engine/Disposable.h"
#include "engine/MessageBroker.h"
#include "engine/Observable.h"
#include "engine/ReactiveProperty.h"
#include "engine/ReactiveScheduler.h"
#include "engine/Stream.h"
#include "engine/Subject.h"
